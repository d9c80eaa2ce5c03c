/*
 * Looks the track up again at each call, keeping no stream itself.
 */
#include "app/MusicPlayer.hpp"

MusicPlayer::MusicPlayer(AudioStore& tracks) : tracks_(tracks) {}

void MusicPlayer::Start(const AssetId& id) {
    tracks_.GetMusic(id).play();
}

void MusicPlayer::Stop(const AssetId& id) {
    tracks_.GetMusic(id).stop();
}
