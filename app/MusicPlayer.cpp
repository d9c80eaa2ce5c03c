/*
 * Carries out play steps on the store's music streams; an empty id in a step skips that half.
 */
#include "app/MusicPlayer.hpp"

MusicPlayer::MusicPlayer(AudioStore& tracks) : tracks_(tracks) {}

void MusicPlayer::Follow(const PlayStep& step) {
    if (!step.stop.empty()) {
        Stop(step.stop);
    }
    if (!step.start.empty()) {
        tracks_.GetMusic(step.start).play();
    }
}

void MusicPlayer::Stop(const AssetId& id) {
    tracks_.GetMusic(id).stop();
}
