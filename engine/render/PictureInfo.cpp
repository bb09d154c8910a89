#include "engine/render/PictureInfo.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Game.h"

namespace pf {

namespace {

// The size comes from the root element's viewBox, else its width and height.
bool readSvgSize(const std::string& text, Vec2& out) {
    auto open = text.find("<svg");
    if (open == std::string::npos) return false;
    auto close = text.find('>', open);
    if (close == std::string::npos) return false;
    std::string tag = text.substr(open, close - open);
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

PictureInfo::Entry inspect(const std::string& path) {
    PictureInfo::Entry e;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        e.error = "the file cannot be opened";
        return e;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw || !IMG_isSVG(rw)) {
        if (rw) SDL_RWclose(rw);
        e.error = "it is not an SVG picture";
        return e;
    }
    if (!readSvgSize(text, e.pixels)) {
        SDL_RWclose(rw);
        e.error = "its <svg> element gives no viewBox or width and height";
        return e;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 8, 8);
    SDL_RWclose(rw);
    if (!s) {
        e.error = IMG_GetError();
        e.pixels = {};
        return e;
    }
    SDL_FreeSurface(s);
    return e;
}

} // namespace

const PictureInfo::Entry& PictureInfo::get(const std::string& path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) it = entries_.emplace(path, inspect(path)).first;
    return it->second;
}

std::string pictureProblem(Game& game, const std::string& path) {
    return game.cache<PictureInfo>().get(path).error;
}

Vec2 pictureSize(Game& game, const std::string& path) {
    return game.cache<PictureInfo>().get(path).pixels;
}

} // namespace pf
