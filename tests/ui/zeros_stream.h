#pragma once
// An endless stream of zeros, compressed (gzip or zlib's deflate) a megabyte
// at a time into a few bytes: what a decompression bomb sends.
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace qmtest {

class ZerosStream {
 public:
  explicit ZerosStream(bool gzip)
      : z_(new z_stream{}, [](z_stream* s) {
          deflateEnd(s);
          delete s;
        }) {
    deflateInit2(z_.get(), 1, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
  }
  // The next megabyte of zeros, compressed and flushed.
  std::string next() {
    std::vector<unsigned char> zeros(1024 * 1024, 0), out(64 * 1024);
    std::string piece;
    z_->next_in = zeros.data();
    z_->avail_in = static_cast<uInt>(zeros.size());
    do {
      z_->next_out = out.data();
      z_->avail_out = static_cast<uInt>(out.size());
      deflate(z_.get(), Z_SYNC_FLUSH);
      piece.append(reinterpret_cast<const char*>(out.data()), out.size() - z_->avail_out);
    } while (z_->avail_out == 0);
    return piece;
  }

 private:
  std::unique_ptr<z_stream, void (*)(z_stream*)> z_;
};

}  // namespace qmtest
