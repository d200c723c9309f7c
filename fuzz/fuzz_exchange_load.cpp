// Bytes as an exchange file: loaded as the dialog loads it (from memory, as
// OpenTempFile does after reading the file), then dumped.
// Loading decodes the file a piece at a time; the same bytes decoded whole
// and handed over line by line must leave the same object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Dump.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextFile.h"
#include "tests/JwwAccess.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  TJGdata loaded;
  loaded.LoadFromBytes(std::string_view(bytes, size));
  fuzz::CheckStore(loaded);
  fuzz::Check(loaded.t_MemN == 0, "reading wrote output");
  const std::string dump = DumpJson(loaded);
  fuzz::Check(dump.size() > 2 && dump.front() == '{' && dump.back() == '}', "a broken dump");

  TJGdata whole;
  std::vector<std::u16string> lines;
  plat::TextEncoding enc{};
  plat::DecodeTextLines(std::string_view(bytes, size), lines, enc);
  whole.MojiCode = enc == plat::TextEncoding::Utf8;
  for (const std::u16string& line : lines) TJGdataAccess::Parse(whole, line);
  fuzz::Check(DumpJson(whole) == dump, "loading in pieces differs from decoding the whole file");
  return 0;
}
