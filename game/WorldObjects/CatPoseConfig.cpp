/*
 * Parses and checks the pose table, holds one per runtime and picks poses from it. Instance loads
 * through FromJson on first use, and OnLoaded can supply the table before that. FromJson enforces
 * that each definition sits at its pose's number, and both random picks rely on this when they
 * turn a pose number straight into an index.
 */
#include "WorldObjects/CatPoseConfig.h"

#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>

#include "Core/Exceptions.h"
#include "Core/Sampler.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/TextAsset.h"
#include "engine/Core/Runtime.h"

namespace WorldObjects {

using GameBase::CatPoseMask;
using GameBase::CatPoseType;

namespace {
// The held table belongs to the runtime, so another runtime starts without one and loads its own.
struct PoseTableState {
    std::shared_ptr<CatPoseConfig> Held;
};
PoseTableState& S() { return Engine::Runtime::Current().Get<PoseTableState>(); }

CatPoseType ParsePose(const std::string& name) {
    // The position of a name is cast to the enum, so this order must match the numbers of
    // CatPoseType: "Bread" becomes 2. The comparison is exact, including upper and lower case.
    static constexpr const char* Names[] = {"Sit", "Lie", "Bread", "Bindoong"};
    for (int i = 0; i < 4; ++i)
        if (name == Names[i]) return static_cast<CatPoseType>(i);
    throw std::runtime_error("unknown pose \"" + name + "\"");
}
}  // namespace

std::shared_ptr<CatPoseConfig> CatPoseConfig::FromJson(std::string_view json) {
    auto table = std::make_shared<CatPoseConfig>();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    try {
        for (const auto& d : doc.at("PoseDefs")) {
            CatPoseDef def;
            def.Type = ParsePose(d.at("Type").get<std::string>());
            def.SequenceNames = d.at("SequenceNames").get<std::vector<std::string>>();
            def.Weights = d.at("Weights").get<std::vector<int>>();
            const std::string where = "pose " + d.at("Type").get<std::string>();
            // The table's size before the push is the index this definition will get. If the third
            // entry is "Lie", its number 1 differs from 2 and the table is rejected; a repeated
            // pose fails in the same way.
            if (static_cast<int>(def.Type) != static_cast<int>(table->PoseDefs.size()))
                throw std::runtime_error(where + " is not at the index of its number");
            if (def.SequenceNames.empty()) throw std::runtime_error(where + " has no sequences");
            if (def.SequenceNames.size() != def.Weights.size())
                throw std::runtime_error(where + " has " + std::to_string(def.SequenceNames.size()) + " sequences and " +
                                         std::to_string(def.Weights.size()) + " weights");
            for (int w : def.Weights)
                if (w <= 0) throw std::runtime_error(where + " has a weight that is not positive");
            table->PoseDefs.push_back(std::move(def));
        }
        table->Weights = doc.at("Weights").get<std::vector<int>>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (table->Weights.size() != table->PoseDefs.size())
        throw std::runtime_error("one pose weight per pose definition is needed");
    if (table->PoseDefs.size() > 8) throw std::runtime_error("more poses than the choice buffer holds");
    for (int w : table->Weights)
        if (w <= 0) throw std::runtime_error("a pose weight is not positive");
    return table;
}

void CatPoseConfig::OnLoaded(std::shared_ptr<CatPoseConfig> table) {
    auto& held = S().Held;
    // The first table wins. Instance hands out references to the held object, and replacing it
    // could leave them dangling.
    if (!held) held = std::move(table);
}

CatPoseConfig& CatPoseConfig::Instance() {
    auto& held = S().Held;
    if (!held) {
        auto text = Engine::Addressables::LoadAssetAsync<Engine::TextAsset>(Address).WaitForCompletion();
        if (!text) throw Core::InvalidOperationException("the pose table \"CatPoseConfig\" could not be loaded");
        try {
            // If parsing throws, nothing is assigned, so the next call to Instance tries the load
            // again.
            held = FromJson(text->text());
        } catch (const std::exception& e) {
            throw Core::InvalidOperationException(std::string("the pose table \"CatPoseConfig\" is malformed: ") + e.what());
        }
    }
    return *held;
}

const CatPoseDef& CatPoseConfig::Item(CatPoseType pose) const {
    for (const auto& def : PoseDefs)
        if (def.Type == pose) return def;
    throw Core::KeyNotFoundException("no pose definition for pose " + std::to_string(static_cast<int>(pose)));
}

const CatPoseDef& CatPoseConfig::PickRandom(CatPoseMask mask) const {
    // The count is kept within the buffer and both vectors, because they are public and may be
    // filled without FromJson's checks.
    const std::size_t n = std::min<std::size_t>(8, std::min(Weights.size(), PoseDefs.size()));
    for (std::size_t i = 0; i < n; ++i)
        if (GameBase::CatPoseUtils::HasFlagFast(mask, static_cast<CatPoseType>(i))) _weightBuffer[i] = Weights[i];
    int index = 0;
    try {
        index = Core::Sampler::FromWeights(std::span<const int>(_weightBuffer, n));
    } catch (...) {
        // The buffer is cleared on failure as well. A weight left behind would let a later call
        // pick a pose that its mask excludes.
        std::fill(std::begin(_weightBuffer), std::end(_weightBuffer), 0);
        throw;
    }
    std::fill(std::begin(_weightBuffer), std::end(_weightBuffer), 0);
    return PoseDefs.at(static_cast<std::size_t>(index));
}

const CatPoseDef& CatPoseConfig::PickRandom_NoWeight(CatPoseMask mask) const {
    const int pose = GameBase::CatPoseUtils::ToBitField(mask).Random();
    // The chosen bit's number is used directly as the index, and at() throws if the table has no
    // entry there.
    return PoseDefs.at(static_cast<std::size_t>(pose));
}

}  // namespace WorldObjects
