// SPDX-License-Identifier: GPL-3.0-or-later
// The search of the catalogue's upper-cased lines: one pass over the buffer where the rows lie side by
// side, narrowed by the rows' letter masks and by the remembered result of a shorter text.
#include "database/FrequencyDatabase.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define HALVEX_X86_SEARCH 1
#endif

namespace halvex {

namespace {

constexpr std::size_t RememberedSearches = 8;
// A remembered result narrows a search only while it holds at most this share of the rows: a stretch
// that skips rows here and there is searched at about half the speed of the whole buffer.
constexpr std::size_t NarrowingShare = 4;

// The first place in [from, end) where all `k` bytes of `needle` lie, or nullptr. Each place is tried
// by its first and its last byte together, so a frequent first letter costs nothing on its own.
[[maybe_unused]] const char* FindPlain(const char* from, const char* end, const char* needle, std::size_t k) {
    const char first = needle[0];
    const char last = needle[k - 1];
    for (const char* p = from; p + k <= end; ++p) {
        if (p[0] == first && p[k - 1] == last && (k <= 2 || std::memcmp(p + 1, needle + 1, k - 2) == 0))
            return p;
    }
    return nullptr;
}

#ifdef HALVEX_X86_SEARCH

// The block searches read whole blocks of 32 (16) places; the buffer's padding lets the last block of a
// stretch read past its end, and the places past it are dropped from the hits.
std::uint32_t PlacesBefore(std::ptrdiff_t places) {
    return places >= 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << places) - 1;
}

// The first place among `hits` (bit n: the text may start at p + n, its first and last letters match)
// where the letters between match too; nullptr when none does.
inline const char* FirstWholeHit(const char* p, std::uint32_t hits, const char* needle, std::size_t k) {
    while (hits != 0) {
        const int at = __builtin_ctz(hits);
        if (k <= 2 || std::memcmp(p + at + 1, needle + 1, k - 2) == 0)
            return p + at;
        hits &= hits - 1;
    }
    return nullptr;
}

__attribute__((target("avx2"))) const char* FindAvx2(const char* from, const char* end, const char* needle,
                                                     std::size_t k) {
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[k - 1]);
    const char* lastStart = end - k;
    for (const char* p = from; p <= lastStart; p += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k - 1));
        auto hits = std::uint32_t(_mm256_movemask_epi8(
                        _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last)))) &
                    PlacesBefore(lastStart - p + 1);
        if (const char* hit = FirstWholeHit(p, hits, needle, k))
            return hit;
    }
    return nullptr;
}

const char* FindSse2(const char* from, const char* end, const char* needle, std::size_t k) {
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[k - 1]);
    const char* lastStart = end - k;
    for (const char* p = from; p <= lastStart; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k - 1));
        auto hits = std::uint32_t(
                        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last)))) &
                    PlacesBefore(lastStart - p + 1);
        if (const char* hit = FirstWholeHit(p, hits, needle, k))
            return hit;
    }
    return nullptr;
}

const char* Find(const char* from, const char* end, const char* needle, std::size_t k) {
    if (end - from < std::ptrdiff_t(k))
        return nullptr;
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? FindAvx2(from, end, needle, k) : FindSse2(from, end, needle, k);
}

#else

const char* Find(const char* from, const char* end, const char* needle, std::size_t k) {
    return FindPlain(from, end, needle, k);
}

#endif

} // namespace

std::vector<int> FrequencyDatabase::search(const UpperText& text, const std::vector<int>* within) const {
    std::vector<int> found;
    if (text.inCodePage()) {
        const LetterMask need = text.mask();
        const char* needle = text.bytes().constData();
        const auto k = std::size_t(text.bytes().size());
        // A single letter or digit has a bit of its own: the mask alone answers.
        const bool maskAnswers = k == 1 && HasOwnBit(static_cast<unsigned char>(needle[0]));
        const char* base = upper_.constData();

        // Rows a and b (from 0) and every row between them are scanned as one stretch of the buffer; a
        // hit that runs over the end of its row is no hit.
        const auto scan = [&](int a, int b) {
            const char* pos = base + upperStart_[std::size_t(a)];
            const char* end = base + upperStart_[std::size_t(b) + 1];
            std::size_t r = std::size_t(a);
            while (const char* hit = Find(pos, end, needle, k)) {
                const qsizetype at = hit - base;
                while (upperStart_[r + 1] <= at)
                    ++r;
                if (at + qsizetype(k) <= upperStart_[r + 1]) {
                    found.push_back(int(r) + 1);
                    if (++r > std::size_t(b))
                        break;
                    pos = base + upperStart_[r];
                } else {
                    pos = hit + 1;
                }
            }
        };
        int runStart = -1;
        int runEnd = -2;
        const auto consider = [&](int i) {
            if ((masks_[std::size_t(i)] & need) != need)
                return;
            if (maskAnswers) {
                found.push_back(i + 1);
                return;
            }
            if (i != runEnd + 1) {
                if (runStart >= 0)
                    scan(runStart, runEnd);
                runStart = i;
            }
            runEnd = i;
        };
        if (within) {
            for (const int n : *within)
                consider(n - 1);
        } else {
            for (int i = 0; i < count(); ++i)
                consider(i);
        }
        if (runStart >= 0)
            scan(runStart, runEnd);
    }

    if (!wide_.empty()) {
        std::vector<int> wideFound;
        for (const auto& [n, upper] : wide_) {
            if (within && !std::binary_search(within->begin(), within->end(), n))
                continue;
            if (upper.contains(text.wide()))
                wideFound.push_back(n);
        }
        if (!wideFound.empty()) {
            std::vector<int> merged(found.size() + wideFound.size());
            std::merge(found.begin(), found.end(), wideFound.begin(), wideFound.end(), merged.begin());
            found = std::move(merged);
        }
    }
    return found;
}

const std::vector<int>* FrequencyDatabase::rowsContaining(const UpperText& text) const {
    if (text.isEmpty())
        return nullptr;
    for (auto it = memo_.begin(); it != memo_.end(); ++it) {
        if (it->text == text) {
            if (it != memo_.begin()) {
                Search again = std::move(*it);
                memo_.erase(it);
                memo_.push_front(std::move(again));
            }
            return &memo_.front().rows;
        }
    }
    // A row that holds the text holds every part of it: the narrowest remembered part bounds the search.
    // While that part is in most rows, one stretch of the whole buffer is the quicker pass.
    const Search* narrowest = nullptr;
    for (const Search& s : memo_) {
        if (text.wide().contains(s.text.wide()) && (!narrowest || s.rows.size() < narrowest->rows.size()))
            narrowest = &s;
    }
    if (narrowest && narrowest->rows.size() > std::size_t(count()) / NarrowingShare)
        narrowest = nullptr;
    std::vector<int> rows = search(text, narrowest ? &narrowest->rows : nullptr);
    memo_.push_front({text, std::move(rows)});
    if (memo_.size() > RememberedSearches)
        memo_.pop_back();
    return &memo_.front().rows;
}

} // namespace halvex
