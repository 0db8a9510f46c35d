// The five music tracks: note data under assets/music, rendered by the build into Ogg
// Vorbis files that are decoded while they play.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

class CMusicManager;

/// The tracks by name, in track order 0..4: NAME.notes is the score, NAME.ogg the sound.
inline constexpr std::array<const char*, 5> MUSIC_TRACK_NAMES = {"be_happy", "good_things", "happy_digital_anthem",
                                                                 "ukulele_theme", "with_a_smile"};

/// The folder the scores live in (with the art).
std::filesystem::path MusicScoreFolder();
/// The folder the rendered tracks are read from: the art folder's music/ when it holds
/// them (installed game data), else the build's own music/ folder.
std::filesystem::path MusicFolder();

/// Opens one rendered track as a streamed clip named after the file (without extension).
/// Null, with `szError` set to one line, when the file is missing or not Ogg Vorbis.
std::shared_ptr<engine::AudioClip> LoadMusicTrack(const std::filesystem::path& sFile, std::string& szError);

/// The five tracks in order 0..4.
using MusicTracks = std::array<std::shared_ptr<engine::AudioClip>, MUSIC_TRACK_NAMES.size()>;

/// Loads all five tracks from `sFolder`; false with one error line when any of them
/// cannot be loaded.
bool LoadMusicTracks(MusicTracks& rTracks, std::string& szError, const std::filesystem::path& sFolder = MusicFolder());
/// Asks for a track that is not at `sFile` yet: the web page fetches it from beside itself
/// and writes it there (once its first frame is drawn); elsewhere nothing comes.
void RequestMusicTrack(const char* szName, const std::filesystem::path& sFile);
/// Gives the manager the five tracks.
void SetMusicTracks(CMusicManager& rManager, const MusicTracks& rTracks);
