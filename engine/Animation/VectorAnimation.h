#pragma once
// Keyframed vector-shape animation, our own small format for the cats and other drawn
// characters.
//
// A VectorAnimationAsset holds shapes (polygons, any simple outline, or circles) in
// drawing order, and named sequences of whole frames at the asset's frame rate. Each
// sequence keys some shapes: position, rotation (degrees), scale, colour (multiplying the
// shape's) and visibility at given frames. A value a key does not give carries the
// previous key's (the rest pose for the first key); between two keys every value moves
// along the later key's ease (Engine::Ease names, "Linear" by default), visibility
// switching at the keys. Before its first key a shape holds that key's pose, after the
// last the last's; a shape a sequence does not key stays at its rest pose. Frames run
// from 0 to frames - 1.
//
//   {"frameRate": 24,
//    "shapes": [{"name": "body", "polygon": [[-1, -0.5], [1, -0.5], [1, 0.5], [-1, 0.5]],
//                "color": "#F2A65A"},
//               {"name": "head", "circle": 0.6, "segments": 24, "center": [0, 0.9],
//                "color": [1, 0.8, 0.6, 1]}],
//    "sequences": [{"name": "Idle", "frames": 24, "keys": {
//        "head": [{"frame": 0, "y": 0}, {"frame": 12, "y": 0.1, "ease": "InOutSine"},
//                 {"frame": 23, "y": 0}]}}]}
//
// VectorClip draws one frame of one sequence through the renderer's mesh drawing, tinted;
// VectorClipController plays a sequence on it and raises its stop event at the end.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Core/Object.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Tween/Ease.h"
#include "engine/UI/UIEvent.h"

namespace Engine {

struct VectorShape {
    std::string name;
    std::vector<Vector2> outline;  // circles are stored as their polygon
    Color color = Color::white();
    std::vector<int> triangles;    // into outline, made when the asset is built
};

struct VectorPose {
    Vector2 position{0, 0};
    float rotation = 0;
    Vector2 scale{1, 1};
    Color color = Color::white();  // multiplies the shape's colour
    bool visible = true;
};

struct VectorKey {
    int frame = 0;
    std::optional<float> x, y, rotation, scaleX, scaleY;
    std::optional<Color> color;
    std::optional<bool> visible;
    Ease ease = Ease::Linear;  // the curve from the previous key to this one
};

struct VectorSequence {
    std::string name;
    int frames = 1;
    // Keys per shape index, in frame order.
    std::vector<std::pair<int, std::vector<VectorKey>>> keys;
};

class VectorAnimationAsset : public Object {
public:
    explicit VectorAnimationAsset(std::string name = {});
    // Null and an error logged (with the asset's name) when malformed: bad JSON, a
    // polygon of fewer than 3 points, keys for a missing shape, an unknown ease name, a
    // key outside its sequence.
    static std::shared_ptr<VectorAnimationAsset> FromJson(std::string_view json, std::string name);
    // Adds the ".vanim" decoder to the built-in resources.
    static void RegisterResourceDecoder();

    float frameRate = 24;
    std::vector<VectorShape> shapes;
    std::vector<VectorSequence> sequences;

    const VectorSequence* FindSequence(std::string_view name) const;
    // The pose of every shape at a frame (fractional frames interpolate).
    void Evaluate(const VectorSequence& sequence, float frame, std::vector<VectorPose>& out) const;

    // Building in code: triangulates the outline (ear clipping; either winding).
    VectorShape& AddPolygon(std::string name, std::vector<Vector2> outline, Color color);
    VectorShape& AddCircle(std::string name, Vector2 center, float radius, int segments, Color color);
};

class VectorClip : public Renderer2D {
public:
    const std::shared_ptr<VectorAnimationAsset>& asset() const { return _asset; }
    // Starts at the first sequence, frame 0.
    void SetAsset(std::shared_ptr<VectorAnimationAsset> asset);

    // The current sequence's name (empty when none).
    const std::string& sequence() const { return _sequence; }
    // False (logged) when the asset has no such sequence; the frame goes back to 0.
    bool SetSequence(std::string_view name);
    int currentFrame() const { return _frame; }
    // Clamped to the sequence's frames.
    void SetCurrentFrame(int frame);
    int frameCount() const;
    float frameRate() const { return _asset ? _asset->frameRate : 0; }

    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    void Draw(const RenderContext& ctx, int part) override;

private:
    std::shared_ptr<VectorAnimationAsset> _asset;
    std::string _sequence;
    int _frame = 0;
    Color _tint = Color::white();
    std::vector<VectorPose> _poses;
    std::vector<RenderVertex> _vertices;
    std::vector<int> _indices;
};

enum class VectorPlayMode { Once, Loop };

// Plays the clip's current sequence frame by frame on game time. A sequence played Once
// shows each frame for 1 / frameRate seconds and stops after its last frame; the stop
// event is raised then, and by Stop while playing. Setting the clip's sequence or frame
// while playing carries on from there.
class VectorClipController : public Component {
public:
    VectorClip* clip() const;
    void SetClip(VectorClip* clip);

    VectorPlayMode playMode() const { return _mode; }
    void SetPlayMode(VectorPlayMode m) { _mode = m; }
    float rateScale() const { return _rateScale; }
    void SetRateScale(float s) { _rateScale = s; }
    bool useUnscaledTime() const { return _unscaled; }
    void SetUseUnscaledTime(bool u) { _unscaled = u; }

    // Plays the named sequence from frame 0; false (logged) when there is no such sequence.
    bool Play(std::string_view sequence);
    // Plays the clip's current sequence from its current frame.
    void Play();
    void Stop();
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    bool isPlaying() const { return _playing && !_paused; }
    // Moves on by dt seconds (what the frame does).
    void Tick(float dt);

    UIEvent<VectorClipController*> OnStopPlayingEvent;

protected:
    void Awake() override;
    void Update() override;

private:
    VectorClip* _clip = nullptr;
    std::weak_ptr<Detail::LifeState> _clipLife;
    VectorPlayMode _mode = VectorPlayMode::Once;
    float _rateScale = 1;
    bool _unscaled = false;
    bool _playing = false;
    bool _paused = false;
    double _accumulated = 0;
};

}  // namespace Engine
