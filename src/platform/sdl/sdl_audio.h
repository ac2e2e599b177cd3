#pragma once
// Sound output through SDL2: the audio callback mixes the streams (signed 16-bit stereo at
// 44,100 Hz) and SDL's audio streams convert other rates and mono. Without an output (a
// headless run, tests) the same mixer and converters run and mix only when asked.
#include <memory>
#include <string>

#include "platform/audio.h"

namespace platform {

// Converts with SDL's audio streams; works without SDL's audio being started.
ConverterFactory SdlConverters();

// A device that mixes only when Mix is called (headless runs and tests).
std::unique_ptr<AudioDevice> MakeNullAudioDevice();

// Opens the default audio output; null with a reason in `error` when it cannot open.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string* error = nullptr);

}  // namespace platform
