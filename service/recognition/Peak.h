#pragma once

namespace service::recognition {

// A salient point of the spectrogram: a local maximum that stands out from its surroundings.
struct Peak {
    int frame { 0 };
    int bin { 0 }; // FFT bin
    float prominence { 0.0f }; // dB above the local level
};

} // namespace service::recognition
