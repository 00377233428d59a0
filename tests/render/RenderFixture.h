#pragma once
// A test engine with its own art folder of tiny one-colour pictures and a headless renderer.
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SvgLibrary.h"

namespace mz::test {

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedW = Screen::width;
        savedH = Screen::height;
        SvgLibrary::SetArtFolder(temp->Str());
    }
    void TearDown() override {
        renderer.reset();
        EngineFixture::TearDown();
        SvgLibrary::SetArtFolder(std::string(MIZZARA_ASSET_DIR) + "/art");
        Screen::width = savedW;
        Screen::height = savedH;
    }
    // A picture of one colour, w x h SVG units.
    void WriteSvg(const std::string& name, const std::string& fill, int w = 100, int h = 100) {
        std::ofstream(temp->Path() / (name + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\"><rect width=\"" << w
            << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
    }
    void StartRenderer(int w = 540, int h = 960) {
        renderer = Renderer::CreateHeadless(w, h);
        ASSERT_NE(renderer, nullptr);
        E().SetRenderer(renderer.get());
    }
    // A main camera at the origin showing 5 world units above and below (96 pixels a unit at 960).
    Camera* AddCamera(Color background = {232, 244, 248, 255}) {
        GameObject* obj = E().CreateObject("Main Camera");
        obj->tag = "MainCamera";
        auto* cam = obj->AddComponent<Camera>();
        cam->orthographicSize = 5.0f;
        cam->backgroundColor = background;
        return cam;
    }
    Color PixelAt(const std::vector<std::uint8_t>& rgb, int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * renderer->Width() + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
    }
    Color PixelAt(int x, int y) { return PixelAt(renderer->ReadPixels(), x, y); }

    std::unique_ptr<Renderer> renderer;
    int savedW = 540;
    int savedH = 960;
};

} // namespace mz::test
