/*
 * Turns a button press into a coroutine that waits for the end of the frame, saves the picture to
 * the cache folder and passes it to the share backend. The promotional route swaps the canvases
 * before it waits and swaps them back afterwards.
 */
#include "ui/frontend/ShareButton.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/share/ShareBackend.h"
#include "platform/storage/Files.h"
#include "platform/ui/Canvas.h"
#include "ui/level/MenuActions.h"

namespace mz {

std::string ShareButton::StorePageLink() {
    const char* fromEnvironment = std::getenv("MIZZARA_STORE_URL");
    // A variable that is set but empty counts as unset.
    return fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : std::string(defaultStorePageLink);
}

std::string ShareButton::ShareText() { return std::string(shareTextLead) + StorePageLink(); }

std::string ShareButton::CacheFile(const std::string& fileName) { return Files::CachePath() + "/" + fileName; }

void ShareButton::ShareScreenshotPress() {
    MenuActions::Click();
    StartCoroutine(TakeSSAndShare());
}

void ShareButton::PromotionScreenshotPress() {
    MenuActions::Click();
    // The poster goes up before the coroutine starts, so the frame it waits for can show it.
    MenuActions::Show(promotionCanvasSS);
    if (origCanvas) origCanvas->SetEnabled(false);
    StartCoroutine(PromotionSSAndShare());
}

void ShareButton::CaptureAndShare(const std::string& fileName) {
    const std::string path = CacheFile(fileName);
    // The cast gives null both for no renderer and for one of another type.
    auto* renderer = dynamic_cast<Renderer*>(Engine::Get().Renderer());
    if (!renderer) {
        Log::Error("Share: no drawn frame to capture; nothing shared");
        return;
    }
    // A picture that could not be written is not offered to the share sheet.
    if (!renderer->SaveScreenshot(path)) return;
    ShareBackend::Current().Share(path, shareSubject, ShareText());
}

Sequence ShareButton::TakeSSAndShare() {
    co_await EndOfFrame{};
    CaptureAndShare(scoreImageFile);
}

Sequence ShareButton::PromotionSSAndShare() {
    co_await EndOfFrame{};
    CaptureAndShare(promotionImageFile);
    co_await WaitForSeconds{0.1f};
    // Reached even when CaptureAndShare gave up early, so a failed capture does not leave the
    // poster over the interface.
    MenuActions::Hide(promotionCanvasSS);
    if (origCanvas) origCanvas->SetEnabled(true);
}

} // namespace mz
