// A .kesusave file of the binary store: any bytes read to a value or a clear error, never more; what reads
// writes back to bytes that read to the same value and write the same bytes again; the file is left as it was.

#include "fuzz/FuzzSupport.h"
#include "game/data/BinaryPrefs.h"
#include "game/data/NrbfSerializer.h"

namespace {

// Values compare by their bytes, so that NaN payloads and negative zero count.
std::string Bytes(const Tierfall::BinaryValue& value) { return Tierfall::Nrbf::Write(value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::AsText(data, size);
    const Tierfall::Nrbf::ReadResult read = Tierfall::Nrbf::Read(bytes);
    FUZZ_CHECK(read.Value.has_value() != !read.Error.empty(), "a read gives either a value or an error");
    if (read.Value) {
        const std::string written = Bytes(*read.Value);
        const Tierfall::Nrbf::ReadResult again = Tierfall::Nrbf::Read(written);
        FUZZ_CHECK(again.Value.has_value(), "what was read does not read back once written: " + again.Error);
        FUZZ_CHECK(Bytes(*again.Value) == written, "writing what was read back gives other bytes");
    }

    // The same bytes as a file of the store: read through the table, the file is kept as it is.
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.ClearData();
    const std::string path = scratch.WriteData("fuzz.kesusave", bytes);
    (void)Tierfall::BinaryPrefs::ForceSave();  // drops the table of the previous input
    const bool held = Tierfall::BinaryPrefs::HasKey("fuzz", false);
    FUZZ_CHECK(held == read.Value.has_value(), "the table and the reader disagree about the file");
    FUZZ_CHECK(fuzz::ReadFile(path).value_or("<missing>") == bytes, "reading the file changed it");
    return 0;
}
