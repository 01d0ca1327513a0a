/*
 * Encodes float samples as Ogg Vorbis in memory, and can save the result to a file. Samples pass
 * from the analysis state into blocks, from blocks into packets, and from packets into Ogg pages,
 * whose bytes are appended to the output. Each stage is drained before more samples go in.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::vector<uint8_t> OggWriter::encode(const std::vector<float>& interleaved, float quality, int channels, int rate,
                                       const std::vector<std::string>& comments) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) throw std::runtime_error("vorbis setup failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& text : comments) vorbis_comment_add(&comment, text.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4F726221);  // a fixed serial keeps the output reproducible

    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    // A Vorbis stream must open with these three packets in this order. The flush after them
    // closes the page even if it is not full, so that audio starts on a page of its own.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The page only points into the stream's buffers, so its bytes are copied before the next call
    // on the stream.
    auto writePage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Counts whole frames, one sample for each channel; an incomplete last frame is dropped.
    const size_t frames = interleaved.size() / size_t(channels);
    constexpr size_t kChunk = 1024;
    // Chunks of samples, then one empty write that marks the end of the stream.
    for (size_t done = 0;; done += kChunk) {
        // 2500 frames go in as 1024, 1024, 452 and then 0.
        const size_t n = done < frames ? std::min(kChunk, frames - done) : 0;
        if (n > 0) {
            // The encoder wants one array per channel: in stereo, the right sample of frame 3
            // comes from index 7.
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[size_t(channels) * (done + i) + size_t(c)];
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
        // Leaves only after the drain above, since the empty write releases the last blocks.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Torn down in reverse order of setup, because the block refers to the analysis state and that
    // to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void OggWriter::write(const std::string& path, const std::vector<float>& interleaved, float quality, int channels) {
    // Encoding comes before opening, so a failed encode leaves an existing file as it was.
    const std::vector<uint8_t> bytes = encode(interleaved, quality, channels);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write; buffered bytes may fail to
    // reach the disk only then.
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}
