#pragma once
// Shared fixture of the scene-graph tests: a clean graph and clocks per test, and a
// probe component that writes every lifecycle call into a journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

namespace SceneTests {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

inline void Mark(const std::string& text) { Journal().push_back("-- " + text); }

class Probe : public Engine::Component {
public:
    explicit Probe(std::string tag) : Tag(std::move(tag)) {}
    std::string Tag;
    int Value = 0;         // set by builders; Awake records what it saw
    int SeenInAwake = -1;
    std::function<void(Probe&)> OnUpdateDo;
    std::function<void(Probe&)> OnAwakeDo;
    std::function<void(Probe&)> OnEnableDo;
    std::function<void(Probe&)> OnDisableDo;
    int Updates = 0;

protected:
    void Awake() override {
        SeenInAwake = Value;
        Rec("Awake");
        if (OnAwakeDo) OnAwakeDo(*this);
    }
    void OnEnable() override {
        Rec("OnEnable");
        if (OnEnableDo) OnEnableDo(*this);
    }
    void Start() override { Rec("Start"); }
    void Update() override {
        ++Updates;
        Rec("Update");
        if (OnUpdateDo) OnUpdateDo(*this);
    }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override {
        Rec("OnDisable");
        if (OnDisableDo) OnDisableDo(*this);
    }
    void OnDestroy() override { Rec("OnDestroy"); }

private:
    void Rec(const char* what) { Journal().push_back(Tag + ":" + what); }
};

inline std::vector<std::string> TakeJournal() {
    auto lines = Journal();
    Journal().clear();
    return lines;
}

// An object holding a probe tagged like the object.
inline Probe* Make(const std::string& name, Engine::Transform* parent = nullptr) {
    return Engine::GameObject::Create(name, parent)->AddComponent<Probe>(name);
}

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        Journal().clear();
    }
    void TearDown() override {
        Journal().clear();
    }
    static void Step() { Engine::FrameLoop::Main().Step(1.0 / 60.0); }
};

}  // namespace SceneTests
