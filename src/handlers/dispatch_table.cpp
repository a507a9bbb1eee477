#include "handlers/dispatch_table.h"

#include <array>

#include "handlers/handlers.h"
#include "net/packet_stream.h"
#include "shell/system_services.h"

namespace {

std::array<MessageHandler, 256> gHandlers{};

DispatchStep NoOperation(PacketStream&) {
  return DispatchStep::kContinue;
}

}  // namespace

void InstallDispatchTable() {
  gHandlers.fill(nullptr);
  RegisterHandler(kMsgNoOperation, NoOperation);
  RegisterHandler(kMsgNoOperationToo, NoOperation);
  RegisterLoginHandlers();
  RegisterWorldHandlers();
  RegisterChatHandlers();
  RegisterItemHandlers();
  RegisterSocialHandlers();
  RegisterStoreHandlers();
}

void RegisterHandler(uint8_t type, MessageHandler handler) {
  gHandlers[type] = handler;
}

bool HasHandler(uint8_t type) {
  return gHandlers[type] != nullptr;
}

DispatchStep DispatchMessage(uint8_t type, PacketStream& link) {
  const MessageHandler handler = gHandlers[type];
  if (handler != nullptr) return handler(link);
  // Messages carry no length, so nothing after an unknown type can be found: the frame, and with
  // it the link, is lost.
  Trace("ClientServices - unknown message type %d", static_cast<int>(type));
  link.FailLink();
  return DispatchStep::kEnd;
}
