// gzip through zlib, for the console fonts that Linux keeps as .psf.gz and
// for any other format in a .gz file.
#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "fontformats/font_formats.h"

namespace fonts {

namespace {

// A font is a few kilobytes, its text forms a few hundred; a stream that
// unpacks to more than this is no font.
constexpr size_t MaxUnpackedBytes = 16u << 20;

}  // namespace

bool IsGzipName(const std::string& fileName)
{
    std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    if (name.size() <= 3)
        return false;
    std::string end = name.substr(name.size() - 3);
    return end[0] == '.' && std::tolower(end[1]) == 'g' && std::tolower(end[2]) == 'z';
}

// Every member of the file, one after the other, as gzip reads a file that
// was made by appending gzip files. After the last member gzip takes zero
// bytes, the padding of tapes and archives, and refuses anything else.
std::vector<uint8_t> Gunzip(std::span<const uint8_t> bytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw FontError("cannot start gzip decompression");
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    int status = Z_OK;
    bool trailing = false;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (out.size() > MaxUnpackedBytes) {
            status = Z_MEM_ERROR;
        } else if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            status = Z_DATA_ERROR;  // the stream ends before its end mark
        } else if (status == Z_STREAM_END && stream.avail_in > 0 &&
                   std::any_of(stream.next_in, stream.next_in + stream.avail_in, [](Bytef b) { return b != 0; })) {
            trailing = stream.avail_in < 2 || stream.next_in[0] != 0x1f || stream.next_in[1] != 0x8b;
            if (!trailing)
                status = inflateReset(&stream);
        }
    }
    inflateEnd(&stream);
    if (trailing)
        throw FontError("data after the end of the gzip stream");
    if (status != Z_STREAM_END)
        throw FontError(out.size() > MaxUnpackedBytes ? "gzip data unpacks to more than 16 MiB"
                                                      : "gzip data is damaged or cut short");
    return out;
}

std::vector<uint8_t> Gzip(std::span<const uint8_t> bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw FontError("cannot start gzip compression");
    std::vector<uint8_t> out(deflateBound(&stream, uLong(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    int status = deflate(&stream, Z_FINISH);
    out.resize(size_t(stream.total_out));
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw FontError("gzip compression failed");
    return out;
}

}  // namespace fonts
