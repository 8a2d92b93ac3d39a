#pragma once
// Texture atlases drawn at build time from the art sources: one picture and a JSON of
// named rectangles (pixels, y down from the top), optional 9-slice borders (left,
// bottom, right, top) and pivots, in the built-in resources under "Atlases/<name>".
//
// An atlas is loaded the first time it is asked for and kept while the runtime lives; its
// sprites are made once at load (100 pixels per unit: one canvas unit per pixel).
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Render/Texture.h"

namespace Engine {

class SpriteAtlas : public Object {
public:
    // The atlas "Atlases/<name>.json" with its picture, loaded on the first call. Null
    // when it is missing or malformed: the reason is logged once and later calls give
    // null too, without reading again.
    static std::shared_ptr<SpriteAtlas> Get(const std::string& name);
    // An atlas from its JSON and picture. Throws AssetError naming the atlas when the JSON
    // is malformed or a rectangle or border leaves the picture.
    static std::shared_ptr<SpriteAtlas> FromJson(const std::string& name, std::string_view json,
                                                 std::shared_ptr<Texture> texture);
    // An atlas picture decoded from PNG bytes (rows from the top, 8-bit RGBA). Throws
    // AssetError naming `what` when the bytes are not a whole PNG or its sides exceed 16384.
    static std::shared_ptr<Texture> DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& what);
    // The sprite of that name; throws AssetError naming the atlas and the sprite when there
    // is none.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    // The sprite of that name, or null.
    std::shared_ptr<Sprite> FindSprite(std::string_view name) const;
    std::vector<std::string> SpriteNames() const;
    const std::shared_ptr<Texture>& texture() const { return _texture; }

private:
    explicit SpriteAtlas(const std::string& name) : Object(name) {}
    std::shared_ptr<Texture> _texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
};

}  // namespace Engine
