// The part of libasound the ALSA sink calls, looked up when sound is first opened: a run that
// never sounds (KORVANE_AUDIO=none, no sound device) never maps the library.
#pragma once
#include <alsa/asoundlib.h>

namespace korvane::platform {

struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) lib_error_set_handler;
  decltype(&snd_pcm_open) pcm_open;
  decltype(&snd_pcm_close) pcm_close;
  decltype(&snd_pcm_set_params) pcm_set_params;
  decltype(&snd_pcm_get_params) pcm_get_params;
  decltype(&snd_pcm_sw_params_sizeof) pcm_sw_params_sizeof;
  decltype(&snd_pcm_sw_params_current) pcm_sw_params_current;
  decltype(&snd_pcm_sw_params_set_start_threshold) pcm_sw_params_set_start_threshold;
  decltype(&snd_pcm_sw_params) pcm_sw_params;
  decltype(&snd_pcm_writei) pcm_writei;
  decltype(&snd_pcm_wait) pcm_wait;
  decltype(&snd_pcm_recover) pcm_recover;
  decltype(&snd_pcm_avail) pcm_avail;
  decltype(&snd_pcm_delay) pcm_delay;
  decltype(&snd_pcm_drop) pcm_drop;
  decltype(&snd_pcm_prepare) pcm_prepare;
};

// libasound.so.2, loaded once for the run and kept; nullptr when it is not installed or lacks
// a function.
const AlsaLibrary* LoadAlsaLibrary();

}  // namespace korvane::platform
