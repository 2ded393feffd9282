// Anchor of the platform library; the interfaces are added beside it.
namespace quorin::platform {
int PlatformLibraryVersion() { return 1; }
}  // namespace quorin::platform
