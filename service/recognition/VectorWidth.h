#pragma once

namespace service::recognition {

// The fingerprint's inner loops (resampling, spectrum levels, peak maxima) come in a form of four
// lanes, SSE2, which every x86-64 processor has, and one of eight, AVX2, taken where the processor
// has it. Every lane does the same operations in the same order in both (no fused multiply-adds,
// no sums reordered), so samples, spectra and peaks are the same to the bit whichever runs: an
// index built on one machine matches queries fingerprinted on another.
enum class VectorWidth { Four, Eight };

// The widest form this processor runs, unless narrowed.
VectorWidth FrontEndWidth();

// With true, the four-lane forms from now on, whatever the processor has; with false, the widest
// again. For comparing the forms.
void NarrowFrontEnd(bool narrow);

} // namespace service::recognition

// Marks a function that runs the eight-lane form; the code inside may use vectors of eight floats
// freely. Called only where FrontEndWidth() says Eight.
#if defined(__x86_64__) || defined(__i386__)
#define QUORIN_EIGHT_LANES [[gnu::target("avx2")]]
#else
#define QUORIN_EIGHT_LANES
#endif
