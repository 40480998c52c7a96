#pragma once

#include "service/recognition/Fingerprint.h"
#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/Resampler.h"

#include <cstdint>
#include <span>

namespace service::recognition {

// The whole extraction chain: resampling to the analysis rate, spectrum, peaks, landmarks.
// Long audio is processed in segments so its spectrogram never has to be held whole; the
// landmarks are the same as in one go.
class Fingerprinter {
public:
    explicit Fingerprinter(const RecognitionConfig& config);

    // With keepPeaks, the peaks come along as well (a query's, for a look at another speed), and
    // the dense look's peaks when the config asks for that look.
    Fingerprint Make(std::span<const float> samples, int sampleRate, bool keepPeaks = false) const;
    // The same for `sampleCount` samples read a stretch at a time (a WAV file's), so the audio is
    // only ever held whole at the analysis rate.
    Fingerprint Make(std::int64_t sampleCount, int sampleRate, const Resampler::Reader& read,
        bool keepPeaks = false) const;

    // The settings with the dense look's peak rules, density and fan-out in the index's places.
    static RecognitionConfig DenseLookConfig(RecognitionConfig config);

    // Identifies the settings that shape landmarks: fingerprints made under another signature
    // do not match these.
    static std::int64_t SettingsSignature(const RecognitionConfig& config);

private:
    RecognitionConfig config_;

    Fingerprint MakeAtAnalysisRate(std::span<const float> samples, bool keepPeaks) const;
};

} // namespace service::recognition
