#include "engine/Animation/TimelineAsset.h"

#include <algorithm>
#include <map>

#include "engine/Animation/AnimatedProperty.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {

GameObject* GameObjectOf(Object* binding) {
    if (auto* go = dynamic_cast<GameObject*>(binding)) return go;
    if (auto* c = dynamic_cast<Component*>(binding)) return c->gameObject();
    return nullptr;
}

// Keyframed properties (AnimatedProperty) of the bound object: the latest clip that has begun applies, held at its
// end after it finishes.
class AnimationTrackMixer final : public ITrackMixer {
public:
    void ProcessFrame(PlayableDirector&, const TrackAsset&, double, const std::vector<ClipWeight>& inputs,
                      Object* binding) override {
        GameObject* go = GameObjectOf(binding);
        if (!go) return;
        const ClipWeight* current = nullptr;
        for (const auto& in : inputs) {
            if (in.weight > 0 || in.localTime > 0) current = &in;
        }
        if (!current) return;
        for (const auto& [property, curve] : current->clip->curves)
            AnimatedProperty::Apply(*go, property, curve.Evaluate(static_cast<float>(current->localTime)));
    }
};

// The bound object is active while the time is inside one of the track's clips.
class ActivationTrackMixer final : public ITrackMixer {
public:
    void ProcessFrame(PlayableDirector&, const TrackAsset&, double, const std::vector<ClipWeight>& inputs,
                      Object* binding) override {
        GameObject* go = GameObjectOf(binding);
        if (!go) return;
        bool inside = std::any_of(inputs.begin(), inputs.end(), [](const ClipWeight& w) { return w.weight > 0; });
        if (go->activeSelf() != inside) go->SetActive(inside);
    }
};

// The marker and track types known in one runtime: the built-in ones and those
// registered since.
struct TypeRegistries {
    static constexpr int RuntimeRank = 500;
    std::map<std::string, MarkerTypes::Factory, std::less<>> Markers = {
        {"Marker", [] { return std::make_unique<TimelineMarker>(); }},
        {"SignalEmitter", [] { return std::make_unique<SignalEmitter>(); }},
    };
    std::map<std::string, TrackTypes::Factory, std::less<>> Tracks = {
        {"Animation", [] { return std::make_unique<AnimationTrackMixer>(); }},
        {"Activation", [] { return std::make_unique<ActivationTrackMixer>(); }},
        {"Signal", nullptr},
        {"Group", nullptr},
    };
};

std::map<std::string, MarkerTypes::Factory, std::less<>>& MarkerRegistry() {
    return Runtime::Current().Get<TypeRegistries>().Markers;
}

std::map<std::string, TrackTypes::Factory, std::less<>>& TrackRegistry() {
    return Runtime::Current().Get<TypeRegistries>().Tracks;
}

std::unique_ptr<TimelineMarker> ReadMarker(const nlohmann::json& j, TrackAsset* parent) {
    std::string type = j.value("type", std::string("Marker"));
    auto marker = MarkerTypes::Create(type);
    if (!marker) throw std::runtime_error("unknown marker type \"" + type + "\"");
    marker->SetName(j.value("name", std::string()));
    marker->time = j.at("time").get<double>();
    if (marker->time < 0) throw std::runtime_error("marker \"" + marker->GetName() + "\" before the start");
    marker->parent = parent;
    marker->Read(j);
    return marker;
}

void SortMarkers(std::vector<std::unique_ptr<TimelineMarker>>& markers) {
    std::stable_sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) { return a->time < b->time; });
}

std::unique_ptr<TrackAsset> ReadTrack(const nlohmann::json& j, TrackAsset* parent) {
    auto track = std::make_unique<TrackAsset>();
    track->SetName(j.at("name").get<std::string>());
    track->type = j.value("type", std::string("Animation"));
    if (!TrackTypes::IsKnown(track->type)) throw std::runtime_error("unknown track type \"" + track->type + "\"");
    track->muted = j.value("muted", false);
    track->parent = parent;
    track->data = j;
    if (j.contains("clips")) {
        for (const auto& c : j["clips"]) {
            TimelineClip clip;
            clip.displayName = c.value("name", std::string());
            clip.start = c.value("start", 0.0);
            clip.duration = c.at("duration").get<double>();
            if (clip.start < 0 || clip.duration < 0) throw std::runtime_error("clip with a negative start or duration");
            if (c.contains("curves")) {
                for (const auto& [property, curve] : c["curves"].items())
                    clip.curves.emplace_back(property, AnimationCurve::FromJson(curve));
            }
            clip.data = c;
            track->clips.push_back(std::move(clip));
        }
        std::stable_sort(track->clips.begin(), track->clips.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
    }
    if (j.contains("markers")) {
        for (const auto& m : j["markers"]) track->markers.push_back(ReadMarker(m, track.get()));
        SortMarkers(track->markers);
    }
    if (j.contains("children")) {
        for (const auto& c : j["children"]) track->children.push_back(ReadTrack(c, track.get()));
    }
    return track;
}

void CollectOutputs(const std::vector<std::unique_ptr<TrackAsset>>& tracks, std::vector<TrackAsset*>& out) {
    for (const auto& t : tracks) {
        if (!t->IsGroup()) out.push_back(t.get());
        CollectOutputs(t->children, out);
    }
}

}  // namespace

void SignalEmitter::Read(const nlohmann::json& j) {
    signal = j.value("signal", GetName());
    emitOnce = j.value("emitOnce", false);
}

double TrackAsset::End() const {
    double end = 0;
    for (const auto& c : clips) end = std::max(end, c.end());
    for (const auto& m : markers) end = std::max(end, m->time);
    for (const auto& c : children) end = std::max(end, c->End());
    return end;
}

TimelineAsset::TimelineAsset(std::string name) : Object(std::move(name)) {}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(std::string_view json, std::string name) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("Timeline \"" + name + "\" is not valid JSON");
        return nullptr;
    }
    return FromDocument(doc, std::move(name));
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromDocument(const nlohmann::json& doc, std::string name) {
    auto timeline = std::make_shared<TimelineAsset>(name);
    try {
        if (doc.contains("duration")) {
            timeline->_fixedDuration = doc["duration"].get<double>();
            if (timeline->_fixedDuration < 0) throw std::runtime_error("negative duration");
        }
        if (doc.contains("markers")) {
            for (const auto& m : doc["markers"]) timeline->_markers.push_back(ReadMarker(m, nullptr));
            SortMarkers(timeline->_markers);
        }
        if (doc.contains("tracks")) {
            for (const auto& t : doc["tracks"]) timeline->_tracks.push_back(ReadTrack(t, nullptr));
        }
    } catch (const std::exception& e) {
        Log::Error("Timeline \"" + name + "\" is malformed: " + e.what());
        return nullptr;
    }
    return timeline;
}

void TimelineAsset::RegisterResourceDecoder() {
    Resources::RegisterDecoder<TimelineAsset>({".timeline"}, [](const std::vector<std::uint8_t>& bytes, const std::string& name) {
        return FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
    });
}

double TimelineAsset::duration() const {
    if (_fixedDuration >= 0) return _fixedDuration;
    double end = 0;
    for (const auto& m : _markers) end = std::max(end, m->time);
    for (const auto& t : _tracks) end = std::max(end, t->End());
    return end;
}

std::vector<TrackAsset*> TimelineAsset::GetRootTracks() const {
    std::vector<TrackAsset*> out;
    for (const auto& t : _tracks) out.push_back(t.get());
    return out;
}

std::vector<TrackAsset*> TimelineAsset::GetOutputTracks() const {
    std::vector<TrackAsset*> out;
    CollectOutputs(_tracks, out);
    return out;
}

std::vector<PlayableBinding> TimelineAsset::outputs() const {
    std::vector<PlayableBinding> out;
    for (TrackAsset* t : GetOutputTracks()) out.push_back({t->GetName(), t});
    return out;
}

TrackAsset* TimelineAsset::CreateTrack(std::string type, std::string name, TrackAsset* group) {
    auto track = std::make_unique<TrackAsset>();
    track->type = std::move(type);
    track->SetName(std::move(name));
    track->parent = group;
    TrackAsset* raw = track.get();
    (group ? group->children : _tracks).push_back(std::move(track));
    return raw;
}

void TimelineAsset::AddMarker(std::unique_ptr<TimelineMarker> marker, TrackAsset* track) {
    marker->parent = track;
    auto& list = track ? track->markers : _markers;
    list.push_back(std::move(marker));
    SortMarkers(list);
}

void MarkerTypes::Register(std::string type, Factory factory) { MarkerRegistry()[std::move(type)] = std::move(factory); }

std::unique_ptr<TimelineMarker> MarkerTypes::Create(std::string_view type) {
    auto& r = MarkerRegistry();
    auto it = r.find(type);
    return it == r.end() || !it->second ? nullptr : it->second();
}

void TrackTypes::Register(std::string type, Factory factory) { TrackRegistry()[std::move(type)] = std::move(factory); }

bool TrackTypes::IsKnown(std::string_view type) { return TrackRegistry().find(type) != TrackRegistry().end(); }

std::unique_ptr<ITrackMixer> TrackTypes::CreateMixer(std::string_view type) {
    auto& r = TrackRegistry();
    auto it = r.find(type);
    return it == r.end() || !it->second ? nullptr : it->second();
}

}  // namespace Engine
