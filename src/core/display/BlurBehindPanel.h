#pragma once
// Put on a panel: while the panel is shown, the main camera's BlurController is on, so the level
// behind the panel is blurred; when the last such panel hides, the blur goes off.
#include "platform/core/Component.h"

namespace mz {

class BlurBehindPanel : public Component {
public:
    ~BlurBehindPanel() override;
    void OnEnable() override;
    void OnDisable() override;

    // Panels shown that want the blur.
    static int Shown() { return shown; }

private:
    static void Apply();

    bool counted = false;
    static inline int shown = 0;
};

} // namespace mz
