/*
 * Connects the mixer to SDL2: SDL's callback asks the device's Mix for frames, and converters
 * bring other wave formats to the mixing format. The real and the null device get the same
 * converter factory, but only the real one has SDL calling Mix. A real device is constructed first
 * and opened second, and its destructor undoes however much of Open succeeded.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

namespace platform {

namespace {

class SdlConverter final : public AudioConverter {
 public:
  explicit SdlConverter(SDL_AudioStream* stream) : stream_(stream) {}
  ~SdlConverter() override { SDL_FreeAudioStream(stream_); }
  SdlConverter(const SdlConverter&) = delete;
  SdlConverter& operator=(const SdlConverter&) = delete;

  bool Put(const void* bytes, int32_t count) override {
    return SDL_AudioStreamPut(stream_, bytes, count) == 0;
  }
  void Flush() override { SDL_AudioStreamFlush(stream_); }
  int32_t Available() const override { return SDL_AudioStreamAvailable(stream_) / kFrameBytes; }
  int32_t Get(int16_t* out, int32_t frames) override {
    const int got = SDL_AudioStreamGet(stream_, out, frames * kFrameBytes);
    // SDL answers in bytes, with -1 for an error, which becomes no frames here.
    return got > 0 ? got / kFrameBytes : 0;
  }
  void Clear() override { SDL_AudioStreamClear(stream_); }

 private:
  // Two bytes a sample: a stereo frame is 4 bytes, so 400 bytes available count as 100 frames.
  static constexpr int kFrameBytes = kMixChannels * 2;
  SDL_AudioStream* stream_;
};

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() : AudioDevice(SdlConverters()) {}
  ~SdlAudioDevice() override {
    // Once closed the callback runs no more, so the mixer can go.
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    // Tracked apart from id_, as the subsystem may have started although the device then failed to
    // open.
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail("SDL audio", error);
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kMixRate);
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware takes, so the callback always sees our format.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) return Fail("audio device", error);
    // SDL opens a device paused; the callback starts running only after this.
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }

 private:
  static void Callback(void* self, Uint8* stream, int length) {
    // SDL gives the length in bytes: a 4096-byte stereo buffer asks for 1024 frames.
    static_cast<SdlAudioDevice*>(self)->Mix(reinterpret_cast<int16_t*>(stream),
                                            length / (kMixChannels * 2));
  }
  static bool Fail(const char* what, std::string* error) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  }

  SDL_AudioDeviceID id_ = 0;
  bool started_ = false;
};

}  // namespace

ConverterFactory SdlConverters() {
  return [](const WaveFormat& format) -> std::unique_ptr<AudioConverter> {
    if (!IsPlayableFormat(format)) return nullptr;
    // 8-bit wave samples are unsigned and 16-bit ones little-endian; the output takes the
    // machine's own byte order.
    SDL_AudioStream* stream = SDL_NewAudioStream(
        format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(format.channels),
        static_cast<int>(format.rate), AUDIO_S16SYS, kMixChannels, static_cast<int>(kMixRate));
    if (!stream) return nullptr;
    return std::make_unique<SdlConverter>(stream);
  };
}

std::unique_ptr<AudioDevice> MakeNullAudioDevice() {
  return std::make_unique<AudioDevice>(SdlConverters());
}

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string* error) {
  auto device = std::make_unique<SdlAudioDevice>();
  // Returning null destroys the partly opened device; Fail has copied SDL's error text by then.
  if (!device->Open(error)) return nullptr;
  return device;
}

}  // namespace platform
