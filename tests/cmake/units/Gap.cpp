/*
 * Wraps one fixed gap constant in a function, keeping the constant private.
 */
namespace {

constexpr double kGap = 5;

}  // namespace

double gap() {
    return kGap;
}
