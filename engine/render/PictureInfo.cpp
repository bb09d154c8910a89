#include "engine/render/PictureInfo.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/AssetCache.h"
#include "engine/Game.h"

namespace pf {

namespace {

// The size comes from the root element's viewBox, else its width and height.
bool readSvgSize(const std::string& tag, Vec2& out) {
    std::smatch m;
    static const std::regex viewBox(
        R"(viewBox\s*=\s*["']\s*([-\d.eE+]+)[\s,]+([-\d.eE+]+)[\s,]+([\d.eE+]+)[\s,]+([\d.eE+]+)\s*["'])");
    if (std::regex_search(tag, m, viewBox)) {
        out = {std::strtof(m[3].str().c_str(), nullptr), std::strtof(m[4].str().c_str(), nullptr)};
        return out.x > 0 && out.y > 0;
    }
    static const std::regex width(R"(\swidth\s*=\s*["']\s*([\d.eE+]+)(px)?\s*["'])");
    static const std::regex height(R"(\sheight\s*=\s*["']\s*([\d.eE+]+)(px)?\s*["'])");
    std::smatch w, h;
    if (std::regex_search(tag, w, width) && std::regex_search(tag, h, height)) {
        out = {std::strtof(w[1].str().c_str(), nullptr), std::strtof(h[1].str().c_str(), nullptr)};
        return out.x > 0 && out.y > 0;
    }
    return false;
}

} // namespace

PictureInfo inspectPicture(const std::string& path) {
    PictureInfo e;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        e.error = "the file cannot be opened";
        return e;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // As SDL_image tells an SVG file: its root element starts within the first 4 KiB.
    auto open = text.find("<svg");
    if (open == std::string::npos || open >= 4095) {
        e.error = "it is not an SVG picture";
        return e;
    }
    auto close = text.find('>', open);
    if (close == std::string::npos) {
        e.error = "its <svg> element is never closed";
        return e;
    }
    if (!readSvgSize(text.substr(open, close - open), e.pixels)) {
        e.pixels = {};
        e.error = "its <svg> element gives no viewBox or width and height";
        return e;
    }
    // A file cut short draws only part of the picture: the root must end.
    if (text[close - 1] != '/' && text.find("</svg>", close) == std::string::npos) {
        e.pixels = {};
        e.error = "its <svg> element is never closed (the file is cut short)";
        return e;
    }
    return e;
}

Vec2 pictureSize(Game& game, const std::string& path) { return game.assets().picture(path).pixels; }

} // namespace pf
