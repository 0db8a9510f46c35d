/*
 * Turns SVG files into sprite handles and gathers folders of them into sheets sorted by name.
 * Sprite::Load and SpriteSheet::FromFolder only work out a path and a name; both hand over to
 * Sprite::FromFile, which measures the picture and builds the shared SpriteData. While an engine
 * exists, that data is remembered in its render state under the file's canonical path, so repeated
 * loads share one id. A picture that cannot be found or read is logged and gives an invalid
 * handle, which callers have to test for.
 */
#include "engine/render/sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/assets.h"
#include "engine/render/internal/render_state.h"

namespace engine {
namespace {

// Process-wide: a sprite handle may outlive the engine it was loaded under, and the
// painter tells textures apart by id.
std::uint32_t NextSpriteId() {
  // The increment comes first, so ids start at 1 and 0 stays the mark of data that was never given
  // one.
  static std::uint32_t next = 0;
  return ++next;
}

// The value of attribute `name` inside one tag's text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  // A hit counts only as a whole word followed by '='. Looking for "width" in `stroke-width="2"
  // width="80"`, the first hit follows a '-' and is passed over; the second gives 80.
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
    std::size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (startsWord && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char quote = tag[p];
        const std::size_t end = tag.find(quote, p + 1);
        if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
      }
      return {};
    }
    // Resumes behind the rejected hit. The name must not be empty, or the search might not move
    // forward.
    at = p;
  }
  return {};
}

// A length in px ("80", "80px", "80.5"); other units are not ours to convert.
bool ParsePx(std::string_view text, float& value) {
  const std::string copy(text);
  char* end = nullptr;
  // strtof needs a terminated string, hence the copy; `end` points into it, so the unit has to be
  // compared while the copy lives. "80%" parses as 80 but fails on its unit, with `value` already
  // overwritten.
  value = std::strtof(copy.c_str(), &end);
  if (end == copy.c_str() || value <= 0.0f) return false;
  const std::string_view unit(end);
  return unit.empty() || unit == "px";
}

std::shared_ptr<const SpriteData> MakeBuiltin(SpriteData::Builtin kind, const char* name) {
  auto data = std::make_shared<SpriteData>();
  data->name = name;
  data->builtin = kind;
  data->id = NextSpriteId();
  return data;
}

}  // namespace

// Only the first 16384 bytes are searched, so the opening svg tag must end within them. sizePx is
// left untouched when the result is false.
bool ReadSvgSize(const std::filesystem::path& file, Vec2& sizePx) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string head(16384, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer is normal: gcount tells how much arrived, and the padding
  // behind it is cut off.
  head.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t open = head.find("<svg");
  if (open == std::string::npos) return false;
  const std::size_t close = head.find('>', open);
  if (close == std::string::npos) return false;
  const std::string_view tag = std::string_view(head).substr(open + 4, close - open - 4);

  float w = 0.0f;
  float h = 0.0f;
  // Both attributes must be usable, otherwise neither is taken. With width="100%" and viewBox="0 0
  // 80 40" the size comes from the viewBox: 80 x 40.
  if (ParsePx(Attribute(tag, "width"), w) && ParsePx(Attribute(tag, "height"), h)) {
    sizePx = {w, h};
    return true;
  }
  const std::string viewBox(Attribute(tag, "viewBox"));
  float box[4] = {};
  const char* p = viewBox.c_str();
  // The numbers are left, top, width and height, split by spaces or commas. A missing viewBox is
  // an empty string, where strtof consumes nothing and the function returns false.
  for (float& v : box) {
    char* end = nullptr;
    v = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
  }
  if (box[2] <= 0.0f || box[3] <= 0.0f) return false;
  sizePx = {box[2], box[3]};
  return true;
}

const std::string& Sprite::Name() const {
  // The result is a reference, so an invalid sprite needs a string that outlives the call.
  static const std::string empty;
  return data_ ? data_->name : empty;
}

const std::filesystem::path& Sprite::File() const {
  static const std::filesystem::path empty;
  return data_ ? data_->file : empty;
}

Sprite Sprite::WithPivot(Vec2 pivot) const {
  if (!data_) return {};
  // The data may be shared with the cache and other handles, so the pivot is changed on a copy.
  // The copy keeps its id and with it the textures keyed on that id.
  auto copy = std::make_shared<SpriteData>(*data_);
  copy->pivot = pivot;
  return Sprite(std::move(copy));
}

Sprite Sprite::FromFile(const std::filesystem::path& file, const std::string& name) {
  // The files read under the current engine; with none (a tool reading sizes), no cache.
  auto* cache = Engine::Exists() ? &CurrentRenderState().spriteFiles : nullptr;
  // Maps a path as it was given to its canonical form, which spares the file system query the next
  // time.
  auto* paths = Engine::Exists() ? &CurrentRenderState().spritePaths : nullptr;
  std::filesystem::path key;
  if (paths != nullptr && paths->contains(file)) {
    key = paths->at(file);
  } else {
    std::error_code ec;
    key = std::filesystem::weakly_canonical(file, ec);
    // A path that cannot be resolved serves as its own key, so loading still goes on.
    if (ec) key = file;
    if (paths != nullptr) (*paths)[file] = key;
  }
  if (cache != nullptr && cache->contains(key)) {
    const std::shared_ptr<const SpriteData>& found = cache->at(key);
    // The cached entry keeps the name of its first load. Asking for another name yields a renamed
    // copy with the same id, and the cache entry stays as it was.
    if (name.empty() || found->name == name) return Sprite(found);
    auto renamed = std::make_shared<SpriteData>(*found);
    renamed->name = name;
    return Sprite(std::move(renamed));
  }
  Vec2 px;
  if (!ReadSvgSize(file, px)) {
    // No declared size: let the rasteriser say how big the picture is.
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    // IMG_LoadSVG_RW leaves the stream open, so it is closed here whether or not the picture was
    // read.
    if (rw) SDL_RWclose(rw);
    if (!surface) {
      Log(LogLevel::Error, "cannot read picture " + file.string());
      return {};
    }
    px = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
  }
  auto data = std::make_shared<SpriteData>();
  data->name = name.empty() ? file.stem().string() : name;
  data->file = key;
  data->size = px / 100.0f;
  data->id = NextSpriteId();
  // Stored before `data` is moved away below. Failures return earlier and are not remembered, so a
  // later call tries the file again.
  if (cache) (*cache)[key] = data;
  return Sprite(std::move(data));
}

Sprite Sprite::Load(const std::string& path) {
  std::filesystem::path file = AssetPath(path);
  // Appends instead of replacing, so "icon.v2" looks for "icon.v2.svg".
  if (file.extension() != ".svg") file += ".svg";
  if (!std::filesystem::is_regular_file(file)) {
    Log(LogLevel::Error, "picture not found: " + file.string());
    return {};
  }
  return FromFile(file, std::filesystem::path(path).filename().replace_extension().string());
}

Sprite Sprite::SoftDot() {
  // Built on first use and kept for the whole process, so all soft dots share one id, whichever
  // engine is running.
  static const auto data = MakeBuiltin(SpriteData::Builtin::SoftDot, "(soft dot)");
  return Sprite(data);
}

Sprite Sprite::WhiteSquare() {
  static const auto data = MakeBuiltin(SpriteData::Builtin::WhiteSquare, "(white square)");
  return Sprite(data);
}

SpriteSheet SpriteSheet::FromFolder(const std::filesystem::path& folder) {
  SpriteSheet sheet;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    Log(LogLevel::Error, "sprite sheet not found: " + folder.string());
    return sheet;
  }
  // Valid means that the folder exists; a folder without SVG files gives a valid sheet with no
  // sprites.
  sheet.valid_ = true;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
    // The walk's paths start with the folder: cut lexically, without resolving links.
    std::filesystem::path relative = it->path().lexically_relative(folder);
    // The name keeps its subfolder: <folder>/ui/star.svg becomes "ui/star", with forward slashes
    // on every platform.
    relative.replace_extension();
    if (Sprite sprite = Sprite::FromFile(it->path(), relative.generic_string())) sheet.sprites_.push_back(sprite);
  }
  // Directory order is unspecified, and the binary search in Get depends on this sorting.
  std::sort(sheet.sprites_.begin(), sheet.sprites_.end(),
            [](const Sprite& a, const Sprite& b) { return a.Name() < b.Name(); });
  return sheet;
}

SpriteSheet SpriteSheet::Load(const std::string& path) { return FromFolder(AssetPath(path)); }

Sprite SpriteSheet::Get(const std::string& name) const {
  auto it = std::lower_bound(sprites_.begin(), sprites_.end(), name,
                             [](const Sprite& s, const std::string& n) { return s.Name() < n; });
  // lower_bound stops at the first name not less than the one wanted, which may be a different
  // name, so equality is checked too.
  if (it != sprites_.end() && it->Name() == name) return *it;
  return {};
}

}  // namespace engine
