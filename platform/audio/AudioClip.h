#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A fixed-length buffer of float samples (nominal range -1..1), interleaved
// by channel. A microphone records into one; the recorder trims copies of it.
class AudioClip {
public:
    // Throws std::invalid_argument when a dimension is not positive: a clip
    // of no sample frames cannot be made.
    AudioClip(std::string name, int samples, int channels, int frequency);

    static std::shared_ptr<AudioClip> Create(std::string name, int samples, int channels, int frequency);

    const std::string& name() const { return m_name; }
    // Sample frames (one value per channel each).
    int samples() const { return m_samples; }
    int channels() const { return m_channels; }
    // Hz.
    int frequency() const { return m_frequency; }
    double lengthSeconds() const { return static_cast<double>(m_samples) / m_frequency; }

    // Copies data.size() values starting at sample frame `offsetSamples`.
    // Throws std::out_of_range when that runs past the end of the clip.
    void GetData(std::span<float> data, int offsetSamples) const;
    void SetData(std::span<const float> data, int offsetSamples);

    std::span<const float> data() const { return m_data; }

private:
    void CheckRange(std::size_t values, int offsetSamples) const;

    std::string m_name;
    int m_samples { 0 };
    int m_channels { 0 };
    int m_frequency { 0 };
    std::vector<float> m_data;
};

} // namespace platform
