/*
 * Encodes a mono SampleBuffer to Ogg Vorbis and writes it to disk page by page. Write opens the
 * file, sends the headers, feeds the samples in blocks and ends with an empty block. Encoder
 * carries each block through libvorbis analysis into packets, which the Ogg stream gathers into
 * pages. Failures leave as runtime errors that carry the path.
 */
#include "synth/OggVorbisFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace synth {

namespace {
constexpr int kStreamSerial = 0x7a5e;  // any fixed number; a random one would change the file each run
constexpr long kBlockFrames = 4096;

// The libvorbis state of one encoding, released however it ends.
class Encoder {
 public:
  Encoder(int rate, float quality) {
    vorbis_info_init(&info_);
    // The destructor does not run when a constructor throws, so the one structure set up so far is
    // cleared here.
    if (vorbis_encode_init_vbr(&info_, 1, rate, quality) != 0) {
      vorbis_info_clear(&info_);
      throw std::runtime_error("the Vorbis encoder refuses these settings");
    }
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, kStreamSerial);
  }
  // Clears in reverse order of set-up, because the block depends on the DSP state and that on
  // info_.
  ~Encoder() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  void WriteHeaders(std::ofstream& out) {
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
    // Vorbis requires the three headers in this order: identification, comments, codebooks.
    ogg_stream_packetin(&stream_, &id);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&stream_, &page) != 0) Put(out, page);
  }

  // An empty span marks the end of the sound.
  void Encode(std::ofstream& out, const float* samples, long frames) {
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
      std::copy(samples, samples + frames, buffer[0]);
    }
    // A count of zero tells libvorbis that the stream has ended, so it releases the samples it was
    // holding back.
    vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
    ogg_packet packet;
    ogg_page page;
    // The encoder looks ahead, so one call may yield no block or several.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page) != 0) Put(out, page);
      }
    }
    // The loop above takes pages as they fill; the flush writes out a last, partly filled one.
    if (frames == 0)
      while (ogg_stream_flush(&stream_, &page) != 0) Put(out, page);
  }

 private:
  // The page points into the stream's own memory, so it must be written before the stream is used
  // again.
  static void Put(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
};
}  // namespace

void OggVorbisFile::Write(const std::filesystem::path& path, const SampleBuffer& sound, float quality) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error(path.string() + ": cannot be written");
  try {
    Encoder encoder(sound.sampleRate(), quality);
    encoder.WriteHeaders(out);
    const std::vector<float>& samples = sound.samples();
    // 10000 samples go in as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < samples.size(); at += kBlockFrames) {
      const long frames = std::min<long>(kBlockFrames, static_cast<long>(samples.size() - at));
      encoder.Encode(out, samples.data() + at, frames);
    }
    encoder.Encode(out, nullptr, 0);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
  if (!out) throw std::runtime_error(path.string() + ": writing failed");
}

}  // namespace synth
