#include "engine/Animation/VectorAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/Assets/Resources.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Render/RenderContext.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a simple polygon, counter-clockwise or clockwise.
std::vector<int> Triangulate(const std::vector<Vector2>& pts) {
    std::vector<int> out;
    int n = static_cast<int>(pts.size());
    if (n < 3) return out;
    float area = 0;
    for (int i = 0; i < n; ++i) area += Cross({0, 0}, pts[static_cast<size_t>(i)], pts[static_cast<size_t>((i + 1) % n)]);
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = area >= 0 ? i : n - 1 - i;  // make it counter-clockwise
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vector2 a = pts[static_cast<size_t>(ia)], b = pts[static_cast<size_t>(ib)], c = pts[static_cast<size_t>(ic)];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat
            bool empty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(pts[static_cast<size_t>(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: fan the rest
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ReadColor(const nlohmann::json& j) {
    if (j.is_array()) {
        Color c{j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
        return c;
    }
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw std::runtime_error("colour \"" + s + "\" is not #RRGGBB or #RRGGBBAA");
    if (s[0] != '#') throw std::runtime_error("colour \"" + s + "\" is not #RRGGBB or #RRGGBBAA");
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) throw std::runtime_error("colour \"" + s + "\" is not hexadecimal");
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

Ease ReadEase(const std::string& name) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        if (name == Easing::Name(static_cast<Ease>(e))) return static_cast<Ease>(e);
    }
    throw std::runtime_error("unknown ease \"" + name + "\"");
}

// A key's values over the pose before it: what it does not give carries over.
VectorPose Resolve(const VectorKey& k, VectorPose p) {
    if (k.x) p.position.x = *k.x;
    if (k.y) p.position.y = *k.y;
    if (k.rotation) p.rotation = *k.rotation;
    if (k.scaleX) p.scale.x = *k.scaleX;
    if (k.scaleY) p.scale.y = *k.scaleY;
    if (k.color) p.color = *k.color;
    if (k.visible) p.visible = *k.visible;
    return p;
}

}  // namespace

VectorAnimationAsset::VectorAnimationAsset(std::string name) : Object(std::move(name)) {}

VectorShape& VectorAnimationAsset::AddPolygon(std::string name, std::vector<Vector2> outline, Color color) {
    VectorShape s;
    s.name = std::move(name);
    s.triangles = Triangulate(outline);
    s.outline = std::move(outline);
    s.color = color;
    shapes.push_back(std::move(s));
    return shapes.back();
}

VectorShape& VectorAnimationAsset::AddCircle(std::string name, Vector2 center, float radius, int segments, Color color) {
    segments = std::clamp(segments, 3, 256);
    std::vector<Vector2> pts;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    return AddPolygon(std::move(name), std::move(pts), color);
}

const VectorSequence* VectorAnimationAsset::FindSequence(std::string_view name) const {
    for (const auto& s : sequences) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void VectorAnimationAsset::Evaluate(const VectorSequence& sequence, float frame, std::vector<VectorPose>& out) const {
    out.assign(shapes.size(), VectorPose{});
    for (const auto& [shape, keys] : sequence.keys) {
        if (shape < 0 || static_cast<size_t>(shape) >= out.size() || keys.empty()) continue;
        // Walk the keys as full poses up to the pair around the frame.
        VectorPose prev = Resolve(keys[0], VectorPose{});
        size_t i = 0;
        while (i + 1 < keys.size() && static_cast<float>(keys[i + 1].frame) <= frame) prev = Resolve(keys[++i], prev);
        VectorPose& p = out[static_cast<size_t>(shape)];
        if (i + 1 >= keys.size() || frame <= static_cast<float>(keys[i].frame)) {
            p = prev;
            continue;
        }
        const VectorKey& nextKey = keys[i + 1];
        VectorPose next = Resolve(nextKey, prev);
        float t = (frame - static_cast<float>(keys[i].frame)) / static_cast<float>(nextKey.frame - keys[i].frame);
        t = Easing::Evaluate(nextKey.ease, t);
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        p.position = {mix(prev.position.x, next.position.x), mix(prev.position.y, next.position.y)};
        p.rotation = mix(prev.rotation, next.rotation);
        p.scale = {mix(prev.scale.x, next.scale.x), mix(prev.scale.y, next.scale.y)};
        p.color = Color::LerpUnclamped(prev.color, next.color, t);
        p.visible = prev.visible;  // visibility switches at keys, never in between
    }
}

std::shared_ptr<VectorAnimationAsset> VectorAnimationAsset::FromJson(std::string_view json, std::string name) {
    auto asset = std::make_shared<VectorAnimationAsset>(name);
    try {
        auto doc = nlohmann::json::parse(json);
        asset->frameRate = doc.value("frameRate", 24.0f);
        if (!(asset->frameRate > 0)) throw std::runtime_error("frame rate must be positive");
        for (const auto& s : doc.at("shapes")) {
            std::string shapeName = s.at("name").get<std::string>();
            Color color = s.contains("color") ? ReadColor(s["color"]) : Color::white();
            if (s.contains("circle")) {
                Vector2 c{0, 0};
                if (s.contains("center")) c = {s["center"].at(0).get<float>(), s["center"].at(1).get<float>()};
                asset->AddCircle(shapeName, c, s["circle"].get<float>(), s.value("segments", 24), color);
            } else {
                std::vector<Vector2> pts;
                for (const auto& p : s.at("polygon")) pts.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
                if (pts.size() < 3) throw std::runtime_error("shape \"" + shapeName + "\" has fewer than 3 points");
                asset->AddPolygon(shapeName, std::move(pts), color);
            }
        }
        for (const auto& q : doc.at("sequences")) {
            VectorSequence seq;
            seq.name = q.at("name").get<std::string>();
            seq.frames = q.at("frames").get<int>();
            if (seq.frames < 1) throw std::runtime_error("sequence \"" + seq.name + "\" has no frames");
            if (q.contains("keys")) {
                for (const auto& [shapeName, list] : q["keys"].items()) {
                    auto it = std::find_if(asset->shapes.begin(), asset->shapes.end(),
                                           [&](const VectorShape& s) { return s.name == shapeName; });
                    if (it == asset->shapes.end())
                        throw std::runtime_error("sequence \"" + seq.name + "\" keys missing shape \"" + shapeName + "\"");
                    std::vector<VectorKey> keys;
                    for (const auto& k : list) {
                        VectorKey key;
                        key.frame = k.at("frame").get<int>();
                        if (key.frame < 0 || key.frame >= seq.frames)
                            throw std::runtime_error("sequence \"" + seq.name + "\" has a key outside its frames");
                        if (k.contains("x")) key.x = k["x"].get<float>();
                        if (k.contains("y")) key.y = k["y"].get<float>();
                        if (k.contains("rotation")) key.rotation = k["rotation"].get<float>();
                        if (k.contains("scale")) key.scaleX = key.scaleY = k["scale"].get<float>();
                        if (k.contains("scaleX")) key.scaleX = k["scaleX"].get<float>();
                        if (k.contains("scaleY")) key.scaleY = k["scaleY"].get<float>();
                        if (k.contains("color")) key.color = ReadColor(k["color"]);
                        if (k.contains("alpha")) {
                            Color c = key.color.value_or(Color::white());
                            c.a = k["alpha"].get<float>();
                            key.color = c;
                        }
                        if (k.contains("visible")) key.visible = k["visible"].get<bool>();
                        if (k.contains("ease")) key.ease = ReadEase(k["ease"].get<std::string>());
                        keys.push_back(key);
                    }
                    std::stable_sort(keys.begin(), keys.end(), [](const VectorKey& a, const VectorKey& b) { return a.frame < b.frame; });
                    seq.keys.emplace_back(static_cast<int>(it - asset->shapes.begin()), std::move(keys));
                }
            }
            asset->sequences.push_back(std::move(seq));
        }
    } catch (const std::exception& e) {
        Log::Error("Vector animation \"" + name + "\" is malformed: " + e.what());
        return nullptr;
    }
    return asset;
}

void VectorAnimationAsset::RegisterResourceDecoder() {
    Resources::RegisterDecoder<VectorAnimationAsset>({".vanim"}, [](const std::vector<std::uint8_t>& bytes, const std::string& name) {
        return FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
    });
}

// ---- VectorClip

void VectorClip::SetAsset(std::shared_ptr<VectorAnimationAsset> asset) {
    _asset = std::move(asset);
    _sequence = _asset && !_asset->sequences.empty() ? _asset->sequences.front().name : std::string();
    _frame = 0;
}

bool VectorClip::SetSequence(std::string_view name) {
    if (!_asset || !_asset->FindSequence(name)) {
        Log::Warning("Vector animation has no sequence \"" + std::string(name) + "\"", this);
        return false;
    }
    _sequence = std::string(name);
    _frame = 0;
    return true;
}

int VectorClip::frameCount() const {
    const VectorSequence* s = _asset ? _asset->FindSequence(_sequence) : nullptr;
    return s ? s->frames : 0;
}

void VectorClip::SetCurrentFrame(int frame) { _frame = std::clamp(frame, 0, std::max(0, frameCount() - 1)); }

void VectorClip::Draw(const RenderContext& ctx, int) {
    if (!_asset) return;
    const VectorSequence* seq = _asset->FindSequence(_sequence);
    if (seq) _asset->Evaluate(*seq, static_cast<float>(_frame), _poses);
    else _poses.assign(_asset->shapes.size(), VectorPose{});
    _vertices.clear();
    _indices.clear();
    for (size_t i = 0; i < _asset->shapes.size(); ++i) {
        const VectorShape& shape = _asset->shapes[i];
        const VectorPose& pose = _poses[i];
        if (!pose.visible) continue;
        Color c = shape.color * pose.color * _tint;
        if (c.a <= 0) continue;
        Color32 c32 = Color32::FromColor(c);
        float rad = pose.rotation * std::numbers::pi_v<float> / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        int base = static_cast<int>(_vertices.size());
        for (Vector2 v : shape.outline) {
            Vector2 s{v.x * pose.scale.x, v.y * pose.scale.y};
            _vertices.push_back({{pose.position.x + s.x * cs - s.y * sn, pose.position.y + s.x * sn + s.y * cs}, c32, {0, 0}});
        }
        for (int t : shape.triangles) _indices.push_back(base + t);
    }
    if (!_indices.empty()) ctx.DrawMesh(nullptr, ctx.LocalToDevice(*transform()), _vertices, _indices);
}

// ---- VectorClipController

void VectorClipController::Awake() {
    if (!_clip) SetClip(GetComponent<VectorClip>());
}

VectorClip* VectorClipController::clip() const {
    auto life = _clipLife.lock();
    return life && !life->destroyed ? _clip : nullptr;
}

void VectorClipController::SetClip(VectorClip* clip) {
    _clip = clip;
    _clipLife = clip ? std::weak_ptr<Detail::LifeState>(clip->LifeToken()) : std::weak_ptr<Detail::LifeState>();
}

bool VectorClipController::Play(std::string_view sequence) {
    VectorClip* c = clip();
    if (!c || !c->SetSequence(sequence)) return false;
    Play();
    return true;
}

void VectorClipController::Play() {
    if (!clip()) return;
    _playing = true;
    _paused = false;
    _accumulated = 0;
}

void VectorClipController::Stop() {
    if (!_playing) return;
    _playing = false;
    _accumulated = 0;
    OnStopPlayingEvent.Invoke(this);
}

void VectorClipController::Update() {
    Tick(_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    if (_playing && !_paused) FrameLoop::Main().RequestFrame();
}

void VectorClipController::Tick(float dt) {
    VectorClip* c = clip();
    if (!_playing || _paused) return;
    if (!c || c->frameCount() <= 0) {
        Stop();
        return;
    }
    const double frameTime = 1.0 / c->frameRate();
    _accumulated += std::max(0.0f, dt * _rateScale);
    // Each frame is shown for frameTime; the last one ends the sequence.
    while (_accumulated >= frameTime - 1e-9) {
        _accumulated -= frameTime;
        int next = c->currentFrame() + 1;
        if (next >= c->frameCount()) {
            if (_mode == VectorPlayMode::Loop) {
                next = 0;
            } else {
                Stop();
                return;
            }
        }
        c->SetCurrentFrame(next);
    }
}

}  // namespace Engine
