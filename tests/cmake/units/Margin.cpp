/*
 * Returns a file-private margin constant through a plain function.
 */
namespace {

constexpr double kMargin = 15;

}  // namespace

double margin() {
    return kMargin;
}
