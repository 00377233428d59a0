#pragma once
// A user-interface picture drawn mirrored left to right: a speech bubble whose tail points the
// other way.
#include "platform/ui/Image.h"

namespace mz {

class MirroredImage : public Image {
public:
    using Image::Image;

    void Draw(Painter& painter, const UiDrawContext& context) const override;
};

} // namespace mz
