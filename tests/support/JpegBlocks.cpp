/*
 * Reads a JPEG held in memory down to its quantised DCT coefficients with libjpeg, without
 * decoding pixels. For each component it copies the block counts, sampling factors, quantisation
 * table and every block's 64 coefficients in row order. libjpeg errors longjmp back to the setjmp
 * point, which frees the decompressor and returns false, and libjpeg's messages are dropped.
 */
#include "JpegBlocks.h"

#include <csetjmp>
#include <cstdio>
// After <cstdio>: jpeglib.h needs FILE.
#include <jpeglib.h>

namespace {

struct Errors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}

void Quiet(j_common_ptr, int) {}

} // namespace

bool ReadJpegBlocks(const std::string& file, JpegBlocks* out) {
    *out = {};
    jpeg_decompress_struct cinfo{};
    Errors errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    errors.manager.emit_message = Quiet;
    // setjmp returns 0 on the first pass and 1 when OnError jumps back, so it must run before any
    // libjpeg call that can fail.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&cinfo);
    out->width = int(cinfo.image_width);
    out->height = int(cinfo.image_height);
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& info = cinfo.comp_info[c];
        JpegBlocks::Component component;
        component.blocksWide = int(info.width_in_blocks);
        component.blocksHigh = int(info.height_in_blocks);
        component.horizontalSampling = info.h_samp_factor;
        component.verticalSampling = info.v_samp_factor;
        for (const UINT16 q : cinfo.quant_tbl_ptrs[info.quant_tbl_no]->quantval) {
            component.quantisation.push_back(q);
        }
        for (int by = 0; by < component.blocksHigh; ++by) {
            // One block row is fetched at a time, read-only (FALSE), and its blocks appended
            // whole, so block (bx, by) starts at index (by * blocksWide + bx) * 64.
            JBLOCKARRAY row = (*cinfo.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&cinfo), arrays[c], JDIMENSION(by), 1, FALSE);
            for (int bx = 0; bx < component.blocksWide; ++bx) {
                component.coefficients.insert(component.coefficients.end(), row[0][bx],
                                              row[0][bx] + 64);
            }
        }
        out->components.push_back(std::move(component));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
