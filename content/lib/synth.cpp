#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace content::synth {

namespace {

constexpr double two_pi = 6.283185307179586;

// Zero-delay-feedback state-variable filter: stable at any cutoff, so it can
// sweep freely.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out step(float x, double hz, double q) {
        hz = std::clamp(hz, 10.0, rate * 0.45);
        double g = std::tan(two_pi / 2 * hz / rate), k = 1 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2_, v1 = a1 * ic1_ + a2 * v3, v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {float(v2), float(v1), float(x - k * v1 - v2)};
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

float pick(const Svf::Out& o, char kind) {
    switch (kind) {
    case 'l': return o.low;
    case 'b': return o.band;
    case 'h': return o.high;
    }
    throw std::invalid_argument(std::string("unknown filter kind '") + kind + "'");
}

float attack_ramp(double t, double attack) { return attack > 0 && t < attack ? float(t / attack) : 1.0f; }

// Fades the last `seconds` of a wave to silence, so no hit ends on a step.
void fade_tail(Wave& w, double seconds) {
    // A wave shorter than the fade is faded over its whole length.
    size_t n = std::min(w.size(), size_t(samples(seconds)));
    for (size_t i = 0; i < n; ++i) w[w.size() - 1 - i] *= float(i) / float(n);
}

// A loop's parts must fit its ring exactly; a longer one is a slip of the pen.
void check_fits(const Wave& out, int steps, const Track& t, const std::string& what) {
    // Only written steps count; a release or drum tail may still pass the end and is wrapped by
    // mix. Without wrap nothing is checked, since mix lengthens the wave.
    if (t.wrap && size_t(t.first_step + steps) * size_t(t.step_len) > out.size())
        throw std::invalid_argument("\"" + what + "\" runs past the end of its loop");
}

}  // namespace

// Note 69 is A at 440 Hz and twelve semitones double the frequency, so 81 gives 880 and 57 gives
// 220.
double midi_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

Wave fm_note(const Patch& p, double hz, double held) {
    Wave w(size_t(samples(held + p.env.release)));
    double pc = 0, pm = 0, pc2 = 0, pm2 = 0;
    double chorus = std::pow(2.0, p.detune / 1200);
    for (size_t i = 0; i < w.size(); ++i) {
        double t = i / rate;
        double semis = p.glide * std::exp(-t / p.glide_time);
        if (p.vibrato > 0 && t > p.vib_delay)
            semis += p.vibrato * std::min(1.0, (t - p.vib_delay) / 0.2) * std::sin(two_pi * p.vib_rate * t);
        double f = hz * std::pow(2.0, semis / 12);
        double index = p.index_end + (p.index - p.index_end) * std::exp(-t / p.index_time);
        // Key scaling: high notes get less depth, so no side band folds back
        // past half the sample rate.
        index = std::min(index, std::max(0.0, (rate * 0.45 - f) / (f * p.ratio) - 1));
        double s = std::sin(two_pi * pc + index * std::sin(two_pi * pm));
        if (p.detune != 0) s = 0.5 * (s + std::sin(two_pi * pc2 + index * std::sin(two_pi * pm2)));
        pc += f / rate;
        pm += f * p.ratio / rate;
        pc2 += f * chorus / rate;
        pm2 += f * chorus * p.ratio / rate;
        double a = attack_ramp(t, p.env.attack);
        if (t >= p.env.attack) a = p.env.sustain + (1 - p.env.sustain) * std::exp(-(t - p.env.attack) / p.env.decay);
        if (t > held) a *= 0.5 * (1 + std::cos(two_pi / 2 * std::min(1.0, (t - held) / p.env.release)));
        if (p.tremolo > 0) a *= 1 - p.tremolo * 0.5 * (1 - std::cos(two_pi * p.trem_rate * t));
        w[i] = float(a * s);
    }
    return w;
}

void mix(Wave& out, const Wave& src, long at, float gain, bool wrap) {
    // The modulo below would divide by zero.
    if (wrap && out.empty()) throw std::invalid_argument("ring mix into an empty wave");
    // Grows the output with silence until the source fits. The position must not be negative, as
    // it becomes an unsigned index.
    if (!wrap && out.size() < at + src.size()) out.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) {
        size_t k = size_t(at) + i;
        // On a ring of 1000 samples, position 1010 adds to sample 10; a longer source goes round
        // again.
        if (wrap) k %= out.size();
        out[k] += gain * src[i];
    }
}

Notes parse_notes(const std::string& text) {
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    Notes out;
    int& step = out.steps;
    size_t at = 0;
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument("note string at " + std::to_string(at) + ": " + why + " in \"" + text + "\"");
    };
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '|') {
            ++at;
            continue;
        }
        Note n{step, 1, {}};
        if (text[at] == '-') {
            ++at;
        } else {
            for (;;) {
                char c = char(std::toupper(static_cast<unsigned char>(text[at])));
                if (c < 'A' || c > 'G') fail("expected a note name");
                int semi = semitone[c - 'A'];
                ++at;
                if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semi += text[at++] == '#' ? 1 : -1;
                if (at >= text.size() || text[at] < '0' || text[at] > '9') fail("expected an octave");
                n.midi.push_back(12 * (text[at++] - '0' + 1) + semi);
                if (at >= text.size() || text[at] != '+') break;
                ++at;
            }
        }
        if (at < text.size() && text[at] == ':') {
            size_t used = 0;
            ++at;
            try {
                n.len = std::stoi(text.substr(at), &used);
            } catch (const std::exception&) {
                fail("expected a length");
            }
            if (n.len <= 0) fail("length must be positive");
            at += used;
        }
        if (at < text.size() && text[at] != ' ' && text[at] != '|') fail("unexpected character");
        step += n.len;
        if (!n.midi.empty()) out.notes.push_back(n);
    }
    return out;
}

void play(Wave& out, const Patch& p, const std::string& notes, const Track& t) {
    Notes parsed = parse_notes(notes);
    check_fits(out, parsed.steps, t, notes);
    for (const Note& n : parsed.notes) {
        double held = n.len * t.step_len * t.legato / rate;
        for (int m : n.midi)
            mix(out, fm_note(p, midi_hz(m), held), long(t.first_step + n.step) * t.step_len, t.gain, t.wrap);
    }
}

// Copies are joined with nothing between them, so for n above 1 the string should end in a space
// or bar: "C4" twice would be "C4C4", which parse_notes rejects.
std::string times(const std::string& notes, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += notes;
    return out;
}

// There is no space at the end, so notes added after it must begin with a space or bar.
std::string rest(int steps) { return steps > 0 ? "-:" + std::to_string(steps) : ""; }

int steps_of(const Harmony& h) {
    int n = 0;
    for (const Chord& c : h) n += c.steps;
    return n;
}

Harmony operator+(Harmony a, const Harmony& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace {

// The closing space lets tokens be strung together directly.
std::string token(const std::string& note, int len) { return note + ":" + std::to_string(len) + " "; }

// "Bb3" raised by `octaves` octaves (or by 7 semitones for a fifth, below).
std::string octave_up(std::string note, int octaves) {
    // The octave must be the last character and stay a single digit, the one form parse_notes
    // reads: Bb3 becomes Bb4.
    note.back() = char(note.back() + octaves);
    return note;
}

std::string fifth_above(const std::string& note) {
    static const char* const note_names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    int midi = parse_notes(note).notes.at(0).midi.at(0) + 7;
    return note_names[midi % 12] + std::to_string(midi / 12 - 1);
}

std::vector<std::string> split_chord(const std::string& notes) {
    std::vector<std::string> out;
    // An empty string still yields one empty part, so broken never takes a modulo by zero notes.
    for (size_t at = 0; at <= notes.size();) {
        size_t plus = std::min(notes.find('+', at), notes.size());
        out.push_back(notes.substr(at, plus - at));
        at = plus + 1;
    }
    return out;
}

}  // namespace

std::string held(const Harmony& h) {
    std::string out;
    // Notes joined by '+' stay one token, so play sounds the chord together.
    for (const Chord& c : h) out += token(c.notes, c.steps);
    return out;
}

std::string bass_line(const Harmony& h, const std::string& figure) {
    std::vector<std::pair<char, int>> marks;
    int len = 0;
    for (size_t at = 0; at < figure.size();) {
        size_t end = std::min(figure.find(' ', at), figure.size());
        std::string tok = figure.substr(at, end - at);
        at = end + 1;
        if (tok.empty() || tok == "|") continue;
        size_t colon = tok.find(':');
        // A mark without a colon lasts one step, so "R:2 O" is three steps long.
        marks.emplace_back(tok[0], colon == std::string::npos ? 1 : std::stoi(tok.substr(colon + 1)));
        len += marks.back().second;
    }
    std::string out;
    for (const Chord& c : h) {
        // The figure must fill each chord a whole number of times: 4 steps go four times into 16.
        // An empty figure is caught first, as it would make the modulo divide by zero.
        if (len <= 0 || c.steps % len)
            throw std::invalid_argument("bass figure \"" + figure + "\" does not fit a chord");
        for (int i = 0; i < c.steps / len; ++i)
            for (auto [mark, n] : marks) {
                switch (mark) {
                case 'R': out += token(c.bass, n); break;
                case 'O': out += token(octave_up(c.bass, 1), n); break;
                case 'F': out += token(fifth_above(c.bass), n); break;
                case '-': out += token("-", n); break;
                default: throw std::invalid_argument("bass figure \"" + figure + "\": unknown mark");
                }
            }
    }
    return out;
}

std::string broken(const Harmony& h, const std::vector<int>& order, int len, int octaves) {
    std::string out;
    for (const Chord& c : h) {
        std::vector<std::string> notes = split_chord(c.notes);
        // len must be above zero.
        if (c.steps % len) throw std::invalid_argument("broken chord does not fit \"" + c.notes + "\"");
        for (int i = 0; i < c.steps / len; ++i) {
            // Both indexes wrap: order starts over when used up, and entry 3 on a three-note chord
            // plays its first note again. order must not be empty.
            size_t k = size_t(order[size_t(i) % order.size()]) % notes.size();
            out += token(octave_up(notes[k], octaves), len);
        }
    }
    return out;
}

void end_gently(Wave& w, long from, double seconds) {
    if (from < 0 || size_t(from) >= w.size()) return;
    size_t n = std::min(w.size() - size_t(from), size_t(samples(seconds)));
    for (size_t i = 0; i < n; ++i)
        w[size_t(from) + i] *= float(0.5 * (1 + std::cos(two_pi / 2 * double(i) / double(n))));
    w.resize(size_t(from) + n);
}

Wave kick(float hz_from, float hz_to, float seconds) {
    // The pitch drop closes all but about 2% of its gap in a tenth of a second, while the loudness
    // fades more slowly for longer hits.
    return tone_sweep(hz_from, hz_to, 0.025f, seconds, seconds / 3);
}

Wave snare(uint32_t seed, float seconds) {
    Wave w = tone_sweep(240, 180, 0.02f, seconds, 0.03f);
    mix(w, noise_sweep(seed, 'b', 4000, 2500, 0.7f, seconds, seconds / 4), 0, 0.9f);
    return w;
}

Wave hat(uint32_t seed, float seconds) { return noise_sweep(seed, 'h', 7000, 7000, 0.8f, seconds, seconds / 4); }

Wave crash(uint32_t seed, float seconds) {
    Wave w = noise_sweep(seed, 'h', 5000, 3500, 0.6f, seconds, seconds / 3.5f);
    // Another seed gives the second layer noise of its own instead of a copy of the first.
    mix(w, noise_sweep(seed + 1, 'b', 8000, 6000, 2.0f, seconds, seconds / 5), 0, 0.6f);
    return w;
}

Wave sleighbell(uint32_t seed, float seconds) {
    // A shaken bell is a few quick jingles one after another.
    Wave w;
    const float at[] = {0.0f, 0.018f, 0.034f};
    const float level[] = {1.0f, 0.6f, 0.35f};
    for (int i = 0; i < 3; ++i) {
        Wave j = noise_sweep(seed + i, 'b', 6500, 6500, 6.0f, seconds, seconds / 4);
        mix(j, tone_sweep(5200, 5200, 1, seconds, seconds / 5), 0, 0.25f);
        // w starts empty and grows with each jingle, so the result is about 0.034 seconds longer
        // than asked for.
        mix(w, j, samples(at[i]), level[i]);
    }
    return w;
}

void drum(Wave& out, const Wave& hit, const std::string& pattern, const Track& t) {
    // Each character is one step, so a pattern holds no spaces or bars.
    check_fits(out, int(pattern.size()), t, pattern);
    for (size_t i = 0; i < pattern.size(); ++i) {
        float level = 0;
        switch (pattern[i]) {
        case 'X': level = 1.0f; break;
        case 'x': level = 0.7f; break;
        case 'o': level = 0.4f; break;
        case '.': continue;
        default: throw std::invalid_argument("drum pattern \"" + pattern + "\": unknown mark");
        }
        mix(out, hit, long(t.first_step + int(i)) * t.step_len, t.gain * level, t.wrap);
    }
}

Wave noise_sweep(uint32_t seed, char kind, float hz_from, float hz_to, float q, float seconds, float decay) {
    Rng rng(seed);
    Svf f;
    Wave w(size_t(samples(seconds)));
    for (size_t i = 0; i < w.size(); ++i) {
        double t = i / rate;
        double hz = hz_from * std::pow(double(hz_to) / hz_from, std::min(1.0, t / seconds));
        w[i] = pick(f.step(rng.uniform(), hz, q), kind) * float(std::exp(-t / decay)) * attack_ramp(t, 0.001);
    }
    fade_tail(w, std::min(0.01f, seconds / 4));
    return w;
}

Wave tone_sweep(float hz_from, float hz_to, float glide, float seconds, float decay) {
    Wave w(size_t(samples(seconds)));
    double ph = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = i / rate;
        w[i] = float(std::sin(two_pi * ph) * std::exp(-t / decay)) * attack_ramp(t, 0.002);
        ph += (hz_to + (hz_from - hz_to) * std::exp(-t / glide)) / rate;
    }
    fade_tail(w, std::min(0.01f, seconds / 4));
    return w;
}

Wave rumble(uint32_t seed, float seconds, float hz, float decay) {
    Rng rng(seed), swell_rng(seed ^ 0x9e3779b9u);
    Svf low_cut, body, swell;
    Wave w(size_t(samples(seconds)));
    double brown = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = i / rate;
        brown = 0.995 * brown + 0.1 * rng.uniform();
        float s = swell.step(swell_rng.uniform(), 4, 0.7).low;
        float gust = std::clamp(0.6f + 12.0f * s, 0.15f, 1.6f);
        float rolled = low_cut.step(float(brown), 45, 0.7).high;  // no sub-bass to eat the headroom
        w[i] = body.step(rolled, hz, 0.9).low * gust * float(std::exp(-t / decay)) * attack_ramp(t, 0.03);
    }
    fade_tail(w, 0.2f);
    return w;
}

void compress(Wave& w, float threshold, float ratio) {
    float peak = 0;
    for (float v : w) peak = std::max(peak, std::abs(v));
    if (peak == 0) return;
    // The envelope never falls below the wave itself: peaks held and let go
    // over the release both ways, so the gain is down before a peak arrives.
    const double fall = std::exp(-1 / (0.15 * rate));
    std::vector<double> env(w.size());
    double held = 0;
    for (size_t i = 0; i < w.size(); ++i) env[i] = held = std::max(double(std::abs(w[i])), held * fall);
    held = 0;
    for (size_t i = w.size(); i-- > 0;) env[i] = std::max(env[i], held = std::max(env[i], held * fall));
    const double thr = threshold * peak;
    for (size_t i = 0; i < w.size(); ++i)
        if (env[i] > thr) w[i] = float(w[i] * std::pow(env[i] / thr, 1.0 / ratio - 1));
}

void saturate(Wave& w, float drive) {
    float peak = 0;
    for (float v : w) peak = std::max(peak, std::abs(v));
    if (peak == 0) return;
    // Dividing by this maps the peak onto itself while quieter parts rise: at drive 2 half the
    // peak becomes about 0.79 of it. The drive must not be zero.
    float norm = std::tanh(drive);
    for (float& v : w) v = std::tanh(drive * v / peak) / norm * peak;
}

std::vector<int8_t> to_pcm(const Wave& w, float peak, bool loop) {
    float top = 0;
    for (float v : w) top = std::max(top, std::abs(v));
    if (top == 0) throw std::invalid_argument("silent sound");
    float scale = peak / top;
    Wave s(w.size());
    for (size_t i = 0; i < w.size(); ++i) s[i] = w[i] * scale;
    if (!loop) {
        // It ends where it falls to the last step of the output, at most 5 ms
        // after its last sample of two steps or more: not on a scatter of
        // single steps and silence.
        size_t heard = s.size(), loud = s.size();
        while (heard > 0 && std::abs(s[heard - 1]) < 0.5f) --heard;
        while (loud > 0 && std::abs(s[loud - 1]) < 1.5f) --loud;
        s.resize(std::min(heard, loud + size_t(samples(0.005))));
        size_t in = std::min(s.size(), size_t(16));
        for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
        fade_tail(s, 0.004);
    }
    std::vector<int8_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = int8_t(std::clamp(std::lround(s[i]), -127L, 127L));
    return out;
}

}  // namespace content::synth
