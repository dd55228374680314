/*
 * Builds, loads and installs the preset memory image. make rests every record, then sets a program
 * change and two pedal controllers on all presets except the last. BHNewDefault reads the resource
 * file at most once per run through a static cache, and copyIntoMemory copies a whole image into
 * gFCB or else rests every preset.
 */
#include "device/DefaultImage.h"

#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "app/WholeFile.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <algorithm>

namespace DefaultImage {

namespace {
struct Cache {
    bool tried = false;
    int reads = 0;
    QByteArray bytes;
};
Cache& cache()
{
    // A function-local static, so tried, reads and bytes persist across calls until resetForTests
    // replaces them with a fresh Cache.
    static Cache c;
    return c;
}

// Every preset of a memory-sized block at rest: every element off.
void restAll(std::uint8_t* memory)
{
    for (int p = 0; p < GLOBAL_VARS::kPresetCount; ++p)
        std::copy(PresetRecord::kAllOff.begin(), PresetRecord::kAllOff.end(), memory + p * GLOBAL_VARS::kRecordSize);
}
} // namespace

QByteArray make()
{
    QByteArray image(GLOBAL_VARS::kMemorySize, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(image.data());
    restAll(out);
    // The loop stops one short of kPresetCount, so the last record keeps the all-off values
    // restAll gave it.
    for (int p = 0; p < GLOBAL_VARS::kPresetCount - 1; ++p) {
        std::uint8_t* r = out + p * GLOBAL_VARS::kRecordSize;
        r[PresetRecord::PC1] = static_cast<std::uint8_t>(p); // on, program p (shown p + 1)
        r[PresetRecord::PedalAController] = 7;
        r[PresetRecord::PedalBController] = 11;
    }
    return image;
}

QByteArray BHNewDefault()
{
    Cache& c = cache();
    if (!c.tried) {
        // Set before the read, so a missing or unreadable file is not tried again this run.
        c.tried = true;
        const QString path = Paths::resourcesFolder() + QLatin1Char('/') + QLatin1String(kFileName);
        if (QFileInfo::exists(path)) {
            ++c.reads;
            // Nothing but a regular file no longer than the image is read: not a pipe, not /dev/zero.
            c.bytes = WholeFile::read(path, GLOBAL_VARS::kMemorySize).value_or(QByteArray());
            // A failed read yields an empty array through value_or, and any wrong size is cleared,
            // so callers get either a whole image or nothing.
            if (!isWhole(c.bytes))
                c.bytes.clear();
        }
    }
    return c.bytes;
}

int readCount() { return cache().reads; }

void resetForTests() { cache() = Cache{}; }

bool isWhole(const QByteArray& image) { return image.size() == GLOBAL_VARS::kMemorySize; }

void copyIntoMemory(const QByteArray& image)
{
    if (isWhole(image)) {
        std::copy_n(reinterpret_cast<const std::uint8_t*>(image.constData()), GLOBAL_VARS::kMemorySize,
                    GLOBAL_VARS::gFCB.begin());
        return;
    }
    restAll(GLOBAL_VARS::gFCB.data());
}

} // namespace DefaultImage
