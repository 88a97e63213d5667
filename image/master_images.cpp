#include "image/master_images.h"

#include <algorithm>

namespace rezed {

ConfigBlock config_block_of(MasterImage& image) {
    return ConfigBlock(std::span(image).first<kConfigBlockSize>());
}

ConfigBlock init_master_images(MasterImages& images, const char* parameter_file_name) {
    images.solo = SoloImage;
    images.normal = NormalImage;
    return reinit_master_images(images, parameter_file_name);
}

ConfigBlock reinit_master_images(MasterImages& images, const char* parameter_file_name) {
    std::copy_n(SoloImage.begin(), kConfigBlockSize, images.solo.begin());
    std::copy_n(NormalImage.begin(), kConfigBlockSize, images.normal.begin());
    const ConfigBlock solo = config_block_of(images.solo);
    init_config_block(solo, parameter_file_name);
    solo.set_compress(1);
    const ConfigBlock normal = config_block_of(images.normal);
    init_config_block(normal, parameter_file_name);
    images.channel_mode_table.fill(kCardNotSet);
    return normal;
}

bool is_solo_block(const MasterImages& images, ConfigBlock block) {
    return block.bytes().data() == images.solo.data();
}

MasterImage& image_of(MasterImages& images, ConfigBlock block) {
    return is_solo_block(images, block) ? images.solo : images.normal;
}

} // namespace rezed
