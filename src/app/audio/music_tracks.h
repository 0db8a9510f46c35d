// The five music tracks: note data under assets/music, rendered while they play.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

class CMusicManager;

/// The note files of the tracks, in track order 0..4.
inline constexpr std::array<const char*, 5> MUSIC_TRACK_FILES = {
    "be_happy.notes", "good_things.notes", "happy_digital_anthem.notes", "ukulele_theme.notes",
    "with_a_smile.notes"};

/// The folder the game's music lives in.
std::filesystem::path MusicFolder();

/// Reads one note file into a streamed clip named after the file (without extension).
/// Null, with `szError` set to one line, when the file is missing or wrong or the sound
/// font cannot be found.
std::shared_ptr<engine::AudioClip> LoadMusicTrack(const std::filesystem::path& sFile, std::string& szError);

/// The five tracks in order 0..4.
using MusicTracks = std::array<std::shared_ptr<engine::AudioClip>, MUSIC_TRACK_FILES.size()>;

/// Loads all five tracks from `sFolder`; false with one error line when any of them
/// cannot be loaded.
bool LoadMusicTracks(MusicTracks& rTracks, std::string& szError, const std::filesystem::path& sFolder = MusicFolder());
/// Gives the manager the five tracks.
void SetMusicTracks(CMusicManager& rManager, const MusicTracks& rTracks);
