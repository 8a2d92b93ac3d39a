/*
 * Gives each settings test a new player and a working settings servant, and keeps the servant's
 * outward effects where the test can read them. SetUp builds the services from the inside out: the
 * transactor gets the player's data, the session and the save flag, the servant gets the
 * transactor, and the container gets what the popups need. The test and the popup thus share the
 * same objects: a test changes Session or Data before Open and reads Data, Flag, Links or Effect
 * afterwards. A derived fixture must call this SetUp first and this TearDown last.
 */
#pragma once
// The framework of FrameworkFixture with a new player's record, the shipped tables,
// the session store, a transactor, a local games sign-in in a folder of the test's own,
// and links recorded instead of opened; the settings templates are registered.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.Settings/SettingsServant.h"
#include "GameFeature.Settings/SettingsTemplates.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "GameServices/SocialPlatformManager.h"
#include "GameServices/Transactor.h"
#include "engine/Platform/GamesSignIn.h"
#include "engine/Platform/LinkOpener.h"

namespace SettingsTest {

// Takes the place of the visible effect. Only the amount is kept, so the list tells how often the
// effect was played and for how much; the other arguments are ignored.
class RecordingEarnEffect final : public GameFeature::Settings::IPencilEarnEffect {
public:
    void PlayPencilEarn(int amount, Engine::Vector3, float) override { Amounts.push_back(amount); }
    std::vector<int> Amounts;
};

class SettingsFixture : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        // Named after the running test, so no test sees the sign-in state of another. It is
        // emptied first, since a run that was cut short never reached TearDown.
        _folder = std::filesystem::path(ZEL_BINARY_DIR) / "test-settings" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        // A fixed time instead of the clock makes each run start from the same player.
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Session = std::make_shared<GameServices::SessionStore>();
        Flag = std::make_shared<GameBase::SaveFlag>();
        Tx = std::make_shared<GameServices::Transactor>();
        Tx->Construct(Data, std::make_shared<Framework::TransactionNotifier>(), Session, Flag);
        SignIn = std::make_shared<Engine::LocalGamesSignIn>(_folder);
        // Wraps the same SignIn object the tests hold, so a refusal set on SignIn reaches the
        // popup through Social.
        Social = std::make_shared<GameServices::GamesServiceSocialPlatformManager>(SignIn);
        Effect = std::make_shared<RecordingEarnEffect>();
        PencilFlag = std::make_shared<GameBase::PencilUpdateFlag>();
        // The services are given by position, so their order must follow the fields of Services.
        // One of them is left null.
        Servant = std::make_shared<GameFeature::Settings::SettingsServant>(GameFeature::Settings::SettingsServant::Services{
            Session, Data, Tx, PencilFlag, Social, nullptr, Effect});
        // The opener captures this fixture, so it must not outlive it; TearDown clears it.
        // Returning true reports the link as opened.
        Engine::LinkOpener::SetOpener([this](const std::string& url) {
            Links.push_back(url);
            return true;
        });
        Container->BindInstance(Data);
        Container->BindInstance(Session);
        Container->BindInstance(Social);
        // The cast binds the servant under its interface instead of its concrete class.
        Container->BindInstance(std::static_pointer_cast<GameFeature::Settings::ISettingsServant>(Servant));
        GameFeature::Settings::SettingsTemplates::Register(System, 0);
    }
    void TearDown() override {
        Engine::LinkOpener::SetOpener(nullptr);
        FrameworkFixture::TearDown();
        std::filesystem::remove_all(_folder);
    }

    // Opens a popup by its address and lets it start.
    template <class T>
    T* Open(const std::string& address) {
        // Three frames are allowed for the opening. A popup that is not on the stack by then gives
        // null, as does one without a T, so callers check the result before using it.
        auto task = System->PopupOpener->OpenAsync(address);
        Frame(3);
        Engine::GameObject* go = Stack().FindOpenedByName(address);
        return go ? go->GetComponent<T>() : nullptr;
    }
    int Pencils() const { return static_cast<int>(Data->PencilState->Pencil().Raw()); }

    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameServices::SessionStore> Session;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::shared_ptr<GameServices::Transactor> Tx;
    std::shared_ptr<Engine::LocalGamesSignIn> SignIn;
    std::shared_ptr<GameServices::GamesServiceSocialPlatformManager> Social;
    std::shared_ptr<RecordingEarnEffect> Effect;
    std::shared_ptr<GameBase::PencilUpdateFlag> PencilFlag;
    std::shared_ptr<GameFeature::Settings::SettingsServant> Servant;
    std::vector<std::string> Links;

private:
    std::filesystem::path _folder;
};

}  // namespace SettingsTest
