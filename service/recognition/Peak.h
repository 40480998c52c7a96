#pragma once

namespace service::recognition {

// A salient point of the spectrogram: a local maximum that stands out from its surroundings.
struct Peak {
    int frame { 0 };
    int bin { 0 }; // FFT bin
    float prominence { 0.0f }; // dB above the local level
    float binOffset { 0.0f }; // -0.5..0.5 bins: where the parabola through the peak's neighbours
                              // tops, so a peak can be moved by a speed factor without losing
                              // the fraction of a bin that rounding would
};

} // namespace service::recognition
