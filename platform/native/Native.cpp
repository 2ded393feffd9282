// Anchor of the native platform library; the SDL, FreeType, FluidSynth and
// FFmpeg implementations are added beside it.
namespace quorin::platform {
int NativeLibraryVersion() { return 1; }
}  // namespace quorin::platform
