// The runtime keeps its own state: never counted.
namespace plat {
int runtimeCounter = 0;
int Use() { static int calls = 0; return ++runtimeCounter + ++calls; }
}  // namespace plat
