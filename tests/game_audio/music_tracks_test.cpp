// The five tracks as shipped: they read, are long enough, differ, are rendered whole and
// make sound.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "app/audio/audio_managers.h"
#include "app/audio/music_manager.h"
#include "app/audio/music_tracks.h"
#include "app/audio/sound_manager.h"
#include "audio_fixture.h"
#include "engine/audio/music.h"

namespace {

// Works on the scores alone, with no rendering: each one is checked by itself inside the loop,
// while its tempo and instruments are gathered for the comparison between tracks after it.
TEST(MusicTracksTest, EveryTrackIsAFullPieceWithAccompaniment) {
  std::set<double> sTempos;
  // A set of sets: two tracks may share some instruments, but identical program sets collapse into
  // one entry and make the count at the end fall short.
  std::set<std::set<int>> sInstruments;
  for (const char* szName : MUSIC_TRACK_NAMES) {
    const std::string szFile = std::string(szName) + ".notes";
    const engine::music::ParseResult sResult = engine::music::LoadScore(MusicScoreFolder() / szFile);
    ASSERT_TRUE(sResult) << sResult.error;
    const engine::music::Score& rScore = *sResult.score;
    // The tail is taken off here but not from the upper limit, so the minute must be filled by the
    // piece itself: 62 s with a 3 s tail counts as 59 and fails.
    EXPECT_GE(rScore.Seconds() - rScore.tail, 60.0) << szFile;
    EXPECT_LE(rScore.Seconds(), 120.0) << szFile;
    EXPECT_FALSE(rScore.title.empty()) << szFile;
    std::set<int> sChannelsPlayed;
    for (const engine::music::Note& rNote : rScore.notes) sChannelsPlayed.insert(rNote.channel);
    // A melody, a bass, chords or an arpeggio, and percussion.
    EXPECT_GE(sChannelsPlayed.size(), 4u) << szFile;
    bool bDrums = false;
    std::set<int> sPrograms;
    for (const engine::music::ChannelSetup& rChannel : rScore.channels) {
      // A drum channel that is set up but has no notes does not count as percussion.
      bDrums = bDrums || (rChannel.drums && sChannelsPlayed.count(rChannel.channel));
      if (!rChannel.drums) sPrograms.insert(rChannel.program);
    }
    EXPECT_TRUE(bDrums) << szFile;
    sTempos.insert(rScore.tempo);
    sInstruments.insert(sPrograms);
  }
  EXPECT_EQ(sTempos.size(), MUSIC_TRACK_NAMES.size());
  EXPECT_EQ(sInstruments.size(), MUSIC_TRACK_NAMES.size());
}

TEST(MusicTracksTest, EachTrackLastsAsLongAsItsScoreAndStartsWithSound) {
  MusicTracks rTracks;
  std::string szError;
  ASSERT_TRUE(LoadMusicTracks(rTracks, szError)) << szError;
  for (std::size_t n = 0; n < rTracks.size(); ++n) {
    const auto& rTrack = rTracks[n];
    ASSERT_TRUE(rTrack);
    EXPECT_TRUE(rTrack->IsStreamed());
    // The index ties the two lists together, so the loaded tracks must keep the order of the
    // names.
    EXPECT_EQ(rTrack->Name(), MUSIC_TRACK_NAMES[n]);
    // The build rendered the score as it is now, tail and all.
    const engine::music::ParseResult sScore =
        engine::music::LoadScore(MusicScoreFolder() / (std::string(MUSIC_TRACK_NAMES[n]) + ".notes"));
    ASSERT_TRUE(sScore) << sScore.error;
    // The tolerance is one sample at 44100 Hz, so a rendering that is cut short or was made from
    // an older, longer score shows up here.
    EXPECT_NEAR(rTrack->Length(), sScore.score->Seconds(), 1.0 / 44100) << rTrack->Name();
    // The first two seconds only: enough to hear it has begun.
    auto rStream = rTrack->OpenStream();
    // Two seconds of stereo take 2 * 44100 * 2 = 176400 floats, while Read counts frames and is
    // asked for 88200. A short read would leave zeros in the buffer and pull the average down,
    // hence the exact count.
    std::vector<float> fBuffer(2 * 44100 * 2);
    ASSERT_EQ(rStream->Read(fBuffer.data(), 2 * 44100), 2u * 44100u);
    double fSum = 0.0;
    float fPeak = 0.0f;
    for (float f : fBuffer) {
      fSum += static_cast<double>(f) * f;
      fPeak = std::max(fPeak, std::abs(f));
    }
    // Root mean square over both channels. Quiet openings pass if enough follows: one silent
    // second and one at 0.03 give about 0.021.
    EXPECT_GT(std::sqrt(fSum / fBuffer.size()), 0.02) << rTrack->Name();
    // Strictly below full scale, in either direction, so a peak that reaches the limit fails.
    EXPECT_LT(fPeak, 1.0f) << rTrack->Name();
  }
}

TEST(MusicTracksTest, AMissingOrBrokenFileIsOneErrorLine) {
  MusicTracks rTracks;
  std::string szError;
  EXPECT_FALSE(LoadMusicTracks(rTracks, szError, "/nonexistent"));
  EXPECT_NE(szError.find("be_happy.ogg"), std::string::npos) << szError;
  EXPECT_EQ(szError.find('\n'), std::string::npos);

  const std::filesystem::path sTrack =
      std::filesystem::temp_directory_path() / ("hexpop_broken_" + std::to_string(::getpid()) + ".ogg");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load. It begins with the Ogg page signature, so looking at the first four bytes is not enough
  // to reject it.
  std::ofstream(sTrack) << "OggS but not really";
  EXPECT_FALSE(LoadMusicTrack(sTrack, szError));
  EXPECT_NE(szError.find(": not an Ogg Vorbis file"), std::string::npos) << szError;
  std::filesystem::remove(sTrack);

  // A broken score fails the build's rendering with one line naming the place.
  const std::filesystem::path sFile =
      std::filesystem::temp_directory_path() / ("hexpop_broken_" + std::to_string(::getpid()) + ".notes");
  // The bad note stands on the fourth line, which is the 4 expected in the message.
  std::ofstream(sFile) << "tempo 120\nchannel 1 program 0\npattern p channel 1\nQ4:4\nend\n";
  const engine::music::ParseResult sResult = engine::music::LoadScore(sFile);
  EXPECT_FALSE(sResult);
  EXPECT_NE(sResult.error.find(":4: unknown pitch 'Q4'"), std::string::npos) << sResult.error;
  std::filesystem::remove(sFile);
}

// Tracks that come later (the web page fetches them): silence and a waiting rotation until
// the file is there, whatever lies there meanwhile, then the track plays.
TEST(MusicTracksTest, ALateTrackIsSilenceUntilItArrivesThenPlays) {
  const std::filesystem::path sFolder =
      std::filesystem::temp_directory_path() / ("hexpop_late_" + std::to_string(::getpid()));
  const std::filesystem::path sTrack = sFolder / "be_happy.ogg";
  struct Case {
    const char* szName;
    const char* szMeanwhile;  // what lies at the track's place before it arrives; null: nothing
  };
  for (const Case& c : {Case{"missing", nullptr}, Case{"broken", "OggS but not really"}, Case{"empty", ""}}) {
    // Clears what the case before left, including the good track copied in at its end.
    std::filesystem::remove_all(sFolder);
    std::filesystem::create_directories(sFolder);
    // An empty string still creates a file, of zero length; only null leaves the place bare.
    if (c.szMeanwhile) std::ofstream(sTrack) << c.szMeanwhile;
    AudioWorld sWorld;
    engine::SceneObject* rObject = sWorld.m_sEngine.scenes.Active().CreateObject("MusicManager");
    CMusicManager* rManager = rObject->AddComponent<CMusicManager>();
    rManager->audioSource = rObject->AddComponent<engine::AudioSource>();
    // Set before the first frame, in which the manager starts; no clips are assigned, so the music
    // can only come from this folder.
    rManager->lazyFolder = sFolder;
    sWorld.m_sEngine.RunFor(3.0f);
    EXPECT_FALSE(rManager->audioSource->IsPlaying()) << c.szName;
    // The key is still absent, so the default comes back: waiting does not advance the rotation.
    EXPECT_EQ(sWorld.m_sEngine.settings->GetInt("Music Track", -1), -1) << c.szName;

    // Overwriting is needed for the broken and empty cases, where copy_file would otherwise fail
    // on the existing file.
    std::filesystem::copy_file(MusicFolder() / "be_happy.ogg", sTrack,
                               std::filesystem::copy_options::overwrite_existing);
    // One retry interval and a little more, so a new attempt falls within it wherever the last one
    // was.
    sWorld.m_sEngine.RunFor(CMusicManager::TRACK_RETRY + 0.1f);
    ASSERT_TRUE(rManager->audioSource->IsPlaying()) << c.szName;
    EXPECT_EQ(rManager->audioSource->Clip()->Name(), "be_happy") << c.szName;
    EXPECT_EQ(sWorld.m_sEngine.settings->GetInt("Music Track", -1), 1) << c.szName;
  }

  // The next track is read only near the end of the one playing, when it is due.
  std::filesystem::copy_file(MusicFolder() / "good_things.ogg", sFolder / "good_things.ogg");
  // The folder still holds be_happy.ogg from the last case, and good_things.ogg is there from the
  // start, so a clip that is not loaded yet shows waiting and not a missing file.
  AudioWorld sWorld;
  engine::SceneObject* rObject = sWorld.m_sEngine.scenes.Active().CreateObject("MusicManager");
  CMusicManager* rManager = rObject->AddComponent<CMusicManager>();
  rManager->audioSource = rObject->AddComponent<engine::AudioSource>();
  rManager->lazyFolder = sFolder;
  sWorld.m_sEngine.RunFrame();
  ASSERT_TRUE(rManager->audioClipBeHappy);
  const float fLength = static_cast<float>(rManager->audioClipBeHappy->Length());
  // Stops about a second before the lead point; the two seconds run next end about a second past
  // it.
  sWorld.m_sEngine.RunFor(fLength - CMusicManager::NEXT_LEAD - 1.0f);
  EXPECT_FALSE(rManager->audioClipGoodThings);
  sWorld.m_sEngine.RunFor(2.0f);
  EXPECT_TRUE(rManager->audioClipGoodThings);
  std::filesystem::remove_all(sFolder);
}

TEST(MusicTracksTest, CreateAudioManagersBuildsBothPersistentManagers) {
  AudioWorld sWorld;
  std::string szError;
  SAudioManagers sManagers = CreateAudioManagers(sWorld.m_sEngine.scenes.Active(), szError);
  ASSERT_TRUE(sManagers.rMusic) << szError;
  ASSERT_TRUE(sManagers.rSound);
  EXPECT_EQ(CMusicManager::Instance(), sManagers.rMusic);
  EXPECT_EQ(CSoundManager::Instance(), sManagers.rSound);
  EXPECT_EQ(sManagers.rSound->SoundSources.size(), static_cast<std::size_t>(SOUND_POOL_SIZE));
  EXPECT_TRUE(sManagers.rSound->ClipCollide);
  // Playback begins with the first frame, not with the creation of the managers.
  sWorld.m_sEngine.RunFrame();
  EXPECT_EQ(sManagers.rMusic->audioSource->Clip(), sManagers.rMusic->audioClipBeHappy);
  EXPECT_TRUE(sManagers.rMusic->audioSource->IsPlaying());
  for (engine::AudioSource* rSource : sManagers.rSound->SoundSources) {
    // Compared by address: the sources belong to the persistent scene itself, although the
    // managers were created through the active one.
    EXPECT_EQ(&rSource->Object().GetScene(), &sWorld.m_sEngine.scenes.Persistent());
  }
}

}  // namespace
