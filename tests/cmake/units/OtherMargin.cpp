/*
 * Its own kMargin, private to this file, never clashes with namesakes.
 */
namespace {

constexpr double kMargin = 10;

}  // namespace

double otherMargin() {
    return kMargin;
}
