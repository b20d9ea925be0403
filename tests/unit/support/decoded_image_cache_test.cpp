/*
 * Puts far more pictures into the cache than its budget allows and checks which ones it drops, and
 * that a picture is found only under the same name, size and part.
 */
#include "support/image_cache/decoded_image_cache.h"

#include <gtest/gtest.h>

namespace gs::test {
namespace {

TEST(DecodedImageCache, StaysWithinItsBudgetAndKeepsTheRecentlyUsedPicture) {
  // 1,048,576 bytes hold at most 26 pictures of 100 * 100 * 4 = 40,000 bytes, so 200 inserts must
  // push many out.
  DecodedImageCache cache(1024 * 1024);
  const QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);  // 40 KB
  const ImageCut whole{QSize(100, 100), {}};
  cache.insert("shown", whole, picture);
  for (int i = 0; i < 200; ++i) {
    cache.insert(QString("photo-%1").arg(i), whole, picture);
    ASSERT_TRUE(cache.find("shown", whole)) << "used on every turn, kept";
    ASSERT_LE(cache.bytes(), cache.budget());
  }
  EXPECT_FALSE(cache.holds("photo-0")) << "the least recently used went first";
  EXPECT_TRUE(cache.holds("photo-199"));
  EXPECT_FALSE(cache.find("shown", {QSize(50, 50), {}})) << "another size is another picture";
  EXPECT_FALSE(cache.find("shown", {QSize(100, 100), QRect(0, 0, 100, 50)}))
      << "another part is another picture";
}

}  // namespace
}  // namespace gs::test
