// Anchor for the resource library; the data itself is added as it is drawn.
namespace talmora::resources {
int version() {
    return 1;
}
} // namespace talmora::resources
