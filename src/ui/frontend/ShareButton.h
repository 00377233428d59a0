#pragma once
// The share buttons: a screenshot of the whole screen is saved as a PNG in the cache folder and
// handed to the device's share sheet with a subject and an invitation carrying the game's store
// link. The plain variant captures the screen as it is; the promotional variant shows a prepared
// poster instead of the screen's own interface while the picture is taken.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class Canvas;

class ShareButton : public Component {
public:
    Ref<GameObject> promotionCanvasSS;
    Ref<Canvas> origCanvas;

    static constexpr const char* scoreImageFile = "Mizzara Score Image.png";
    static constexpr const char* promotionImageFile = "Mizzara Image.png";
    static constexpr const char* shareSubject = "Hey! Come on let's play this game together!";
    static constexpr const char* shareTextLead = "Download Mizzara on Google Play Store by clicking this link -> ";
    // The game's store page; the environment variable MIZZARA_STORE_URL replaces it when set.
    static constexpr const char* defaultStorePageLink = "https://play.google.com/store/apps/details?id=com.mizzara.game";

    void ShareScreenshotPress();
    void PromotionScreenshotPress();

    static std::string StorePageLink();
    static std::string ShareText();
    // The cache folder joined with a file name.
    static std::string CacheFile(const std::string& fileName);

private:
    Sequence TakeSSAndShare();
    Sequence PromotionSSAndShare();
    // Captures the frame just drawn into the cache file and opens the share sheet with it.
    static void CaptureAndShare(const std::string& fileName);
};

} // namespace mz
