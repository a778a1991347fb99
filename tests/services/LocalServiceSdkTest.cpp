/*
 * Runs the two start-up components against the local SDKs and checks the record file and the log
 * they leave behind. The fixture builds a scene with FBInit and GA_init, installs both SDKs as
 * services and has the engine tick the social one, so loading a scene reaches the file by way of
 * the components. Tests read the file back as pairs of time and event. Two derived fixtures change
 * only the constructor arguments: one switches the SDKs off, the other aims at a folder that is
 * not created. The last test drives ServiceRecordFile without an engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceLocator.h"
#include "platform/sdk/ServiceRecordFile.h"
#include "services/FBInit.h"
#include "services/GA_init.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;

// The scene index is ignored, so a reload of scene 0 builds the same object with fresh components.
void AddServiceObjects(int, platform::Scene& scene) {
  platform::GameObject& services = scene.CreateGameObject("Services");
  services.AddComponent<FBInit>();
  services.AddComponent<GA_init>();
}

struct RecordLine {
  std::string time;
  std::string event;
};

// The local SDKs as the game runs them: both writing one record file in a data
// folder of the test's own, the social one completing in the Input phase.
class LocalServiceSdks : public testing_support::EngineFixture {
 protected:
  // The process id and test name keep the folders of parallel runs apart. The body creates
  // dataDir_ alone, so a folderName naming a subfolder leaves recordPath_ without a parent folder.
  // Clearing first drops files left by an earlier process that had the same id.
  explicit LocalServiceSdks(bool enabled = true, std::string folderName = "")
      : EngineFixture(AddServiceObjects),
        dataDir_(fs::temp_directory_path() /
                 ("townspot-services-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        recordPath_((dataDir_ / folderName / "services.log").string()),
        social_(recordPath_, enabled),
        analytics_(recordPath_, enabled),
        socialScope_(social_),
        analyticsScope_(analytics_) {
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    socialTick_ = engine_.AddSystem(platform::FramePhase::Input, social_);
  }
  ~LocalServiceSdks() override { fs::remove_all(dataDir_); }

  // A missing file gives an empty list. A line that doesn't match fails the test but is skipped,
  // so the remaining lines are still compared.
  std::vector<RecordLine> ReadRecord() const {
    static const std::regex kLine(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z) (.+))");
    std::vector<RecordLine> lines;
    std::ifstream file(recordPath_);
    for (std::string text; std::getline(file, text);) {
      std::smatch match;
      if (!std::regex_match(text, match, kLine)) {
        ADD_FAILURE() << "not a record line: " << text;
        continue;
      }
      lines.push_back({match[1], match[2]});
    }
    return lines;
  }
  std::vector<std::string> RecordedEvents() const {
    std::vector<std::string> events;
    for (const RecordLine& line : ReadRecord()) events.push_back(line.event);
    return events;
  }
  // The second load is only requested here and takes effect while frames run. The three frames
  // before it let the social SDK finish, so the second scene finds it initialised.
  void PlayTwoLevels() {
    engine_.LoadSceneNow(0);
    Step(3);
    platform::SceneManager::LoadScene(0);
    Step(3);
  }

  // Declaration order matters: the path is built from the folder, the SDKs take the path, and the
  // scopes refer to the SDKs and so must end before them.
  fs::path dataDir_;
  std::string recordPath_;
  platform::LocalSocialSdk social_;
  platform::LocalAnalyticsSdk analytics_;
  platform::ScopedService<platform::SocialService> socialScope_;
  platform::ScopedService<platform::AnalyticsService> analyticsScope_;
  platform::SystemRegistration socialTick_;
};

class SwitchedOffServiceSdks : public LocalServiceSdks {
 protected:
  SwitchedOffServiceSdks() : LocalServiceSdks(false) {}
};

class UnwritableServiceRecord : public LocalServiceSdks {
 protected:
  UnwritableServiceRecord() : LocalServiceSdks(true, "no-such-folder") {}
};

TEST_F(LocalServiceSdks, RecordEachCallWithItsUtcTimeInTheDataFolder) {
  const std::string before = platform::ServiceRecordFile::UtcTimestamp();
  platform::LogCapture log;
  PlayTwoLevels();
  const std::string after = platform::ServiceRecordFile::UtcTimestamp();

  // In the first scene the social SDK completes in the Input phase, ahead of the analytics start
  // in that frame. The second scene finds it initialised, so it records activate-app with no
  // second initialise.
  EXPECT_EQ(RecordedEvents(), (std::vector<std::string>{"social initialise", "social activate-app",
                                                        "analytics initialise", "social activate-app",
                                                        "analytics initialise"}));
  for (const RecordLine& line : ReadRecord()) {
    EXPECT_LE(before, line.time);  // ISO texts of one width sort as times do
    EXPECT_LE(line.time, after);
  }
  EXPECT_TRUE(social_.IsInitialized());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalServiceSdks, AppendToTheRecordAndKeepWhatWasThere) {
  // The temporary stream closes at the end of this statement, so the old line is on disk before
  // the SDK appends.
  std::ofstream(recordPath_) << "2020-01-01T00:00:00.000Z analytics initialise\n";
  analytics_.Initialize();
  const std::vector<RecordLine> lines = ReadRecord();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].time, "2020-01-01T00:00:00.000Z");
  EXPECT_EQ(lines[1].event, "analytics initialise");
}

TEST_F(LocalServiceSdks, FinishSocialInitialisationOnceAndOnlyInALaterFrame) {
  // An empty scene keeps FBInit from making an Init call of its own, so the counter sees this
  // test's request alone.
  engine_.LoadEmptyScene();
  Step();
  int completions = 0;
  social_.Init([&] { ++completions; });
  social_.Tick();  // the same frame: not yet
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(social_.IsInitialized());
  Step();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(social_.IsInitialized());
  Step(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(SwitchedOffServiceSdks, RecordNothingAndLeaveTheGameQuiet) {
  platform::LogCapture log;
  PlayTwoLevels();
  int completions = 0;
  // Asking the SDK directly shows that its handler stays uncalled even without a component in
  // between.
  social_.Init([&] { ++completions; });
  Step(3);
  EXPECT_FALSE(fs::exists(recordPath_));
  EXPECT_FALSE(social_.IsInitialized());
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UnwritableServiceRecord, FailSocialInitialisationEachSceneAndWarnOncePerSdk) {
  platform::LogCapture log;
  PlayTwoLevels();
  EXPECT_FALSE(social_.IsInitialized());
  // The first scene logs cannotWrite and failed for social, then cannotWrite for analytics. The
  // second scene tries social again because it is still not initialised, which adds only failed.
  const std::string cannotWrite = "cannot write the services record " + recordPath_;
  const std::string failed = "Failed to initialize the social SDK";
  // Social, then analytics, each say once that the file cannot be written.
  EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{cannotWrite, failed, cannotWrite, failed}));
}

}  // namespace

namespace {

// A symlink planted where the record goes must not make the game write elsewhere.
TEST(ServiceRecordFileTest, DoesNotFollowASymlinkInPlaceOfTheRecord) {
  const auto folder = std::filesystem::temp_directory_path() / ("townspot-record-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "target") << "keep\n";
  std::filesystem::create_symlink(folder / "target", folder / "services.log");
  platform::LogCapture log;
  platform::ServiceRecordFile record((folder / "services.log").string());
  // The second call shows that the refusal lasts beyond the first attempt.
  EXPECT_FALSE(record.Append("social initialise"));
  EXPECT_FALSE(record.Append("social activate-app"));
  // Reading the target by its own name shows that neither append went through the link.
  std::ifstream target(folder / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "keep\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
