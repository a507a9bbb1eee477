/*
 * Runs the store window: it lays out the links and the product list, turns link commands into
 * requests to the server, and draws the balance and the selected product's details. Commands
 * arrive in OnCommand, which sorts them by id into tabs, column links, list presses and actions.
 * The actions look the selected product up in the shared client services' catalogue at the time of
 * the click and write a packet to the link. Tab and column choices go to the list and then through
 * RebuildList, which also refreshes the action links, so links and selection stay in step.
 */
#include "screens/purchase_item_gump.h"

#include <array>
#include <cstdio>
#include <string>

#include "files/shape_frame.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/hyper_link_button.h"
#include "gui/text_input_gump.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "net/store_product.h"
#include "platform/platform.h"
#include "render/components.h"
#include "render/shape_manager.h"
#include "screens/game_gui.h"
#include "screens/product_list.h"
#include "screens/product_settings.h"
#include "screens/text_view_gump.h"
#include "screens/token_transfer.h"

// Set by the constructor and cleared in OnClose.
PurchaseItemGump* PurchaseItemGump::current = nullptr;

namespace {

// Without the background shape the window keeps the size its art has.
constexpr int32_t kFallbackWidth = 286;
// Used for the window's rect when no frame is found.
constexpr int32_t kFallbackHeight = 400;
constexpr int32_t kTitleLeft = 12;
constexpr int32_t kTitleTop = 10;
constexpr int32_t kBalanceRight = 274;
constexpr int32_t kTabTop = 27;
constexpr int32_t kTabRowHeight = 13;
constexpr int32_t kTabGap = 9;
constexpr int32_t kColumnTop = 53;
constexpr int32_t kDetailsTop = 264;
constexpr int32_t kDetailsBottom = 345;
constexpr int32_t kActionTop = 356;
constexpr int32_t kWebTop = 376;
constexpr int32_t kActionGap = 14;
constexpr int kTitleColour = 24;
constexpr int kDetailColour = 24;
constexpr int kDetailLabelColour = 70;
constexpr uint8_t kTabColour = 70, kTabHighlight = 24;
constexpr uint8_t kActionColour = 88, kActionHighlight = 72;
// The trade window's id: a token transfer is refused while it is open.
constexpr int32_t kTradeWindowId = 270;

// A column link's text and its x, counted from the list's left edge.
struct LinkPlace {
  const char* label;
  int32_t x;
};
constexpr std::array<const char*, PurchaseItemGump::kTabCount> kTabs = {"All", "Subscriptions", "Expansions",
                                                                        "Characters", "Items"};
// The list filter for each tab, in the same order as kTabs; the two arrays must be changed
// together. Filter 0 keeps products of every category.
constexpr std::array<int32_t, PurchaseItemGump::kTabCount> kTabCategories = {0, 1, 2, 5, 6};
// The column links stand over their columns of the list.
constexpr std::array<LinkPlace, PurchaseItemGump::kColumnCount> kColumns = {
    {{"Item Description", 18}, {"Cost", 138}, {"#", 172}, {"Expires", 192}}};

ClientServices* Services() {
  return gClientServices;
}

// Null while there are no client services, so senders test it before writing.
PacketStream* Link() {
  return gClientServices != nullptr ? &gClientServices->Link() : nullptr;
}

const ProductCatalogue* Catalogue() {
  return gClientServices != nullptr ? &gClientServices->productCatalogue : nullptr;
}

// Marks the chosen link by changing its resting colour, so it looks highlighted without the mouse
// over it.
void Highlight(HyperLinkButton* link, bool chosen) {
  if (link != nullptr) link->normalColour = chosen ? kTabHighlight : kTabColour;
}

// Looks at the gump itself and its direct children, not at deeper descendants.
bool HoldsTradeWindow(const BaseGump* gump) {
  if (gump == nullptr) return false;
  if (gump->id == kTradeWindowId) return true;
  for (const BaseGump* child = gump->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->id == kTradeWindowId) return true;
  }
  return false;
}

// Calls line once per wrapped line of text that fits width (words move whole to the next line;
// a word wider than the width stands on a line of its own; line feeds end lines).
template <typename LineFunction>
void WrapText(const FontHandle& font, const std::string& text, int32_t width, LineFunction line) {
  // Words collect in current until the next one would overflow. With room for "a b", the text "a
  // b\nc" emits "a b" at the line feed and "c" after the loop. Two line feeds in a row emit an
  // empty line, which keeps paragraphs apart, while an empty text emits nothing.
  std::string current;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    // The last word has no separator after it; ending it at the text's size moves start past the
    // size below and so finishes the loop.
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string joined = current.empty() ? word : current + " " + word;
    // Without the test for an empty current, a word wider than the width would first emit an empty
    // line.
    if (!current.empty() && TextWidth(font, joined) > width) {
      line(current);
      current = word;
    } else {
      current = joined;
    }
    if (end < text.size() && text[end] == '\n') {
      line(current);
      current.clear();
    }
    start = end + 1;
  }
  if (!current.empty()) line(current);
}

// "Label: first, second" with the names of the listed products the catalogue knows.
std::string NamedList(const char* label, const std::vector<int32_t>& ids, const ProductCatalogue& catalogue) {
  // Unknown ids are skipped, so the result is the bare label when the catalogue knows none of
  // them.
  std::string text = label;
  bool first = true;
  for (int32_t id : ids) {
    const auto found = catalogue.find(id);
    if (found == catalogue.end()) continue;
    text += first ? " " : ", ";
    text += found->second.name;
    first = false;
  }
  return text;
}

}  // namespace

void OpenStoreWebPage() {
  if (gPlatform != nullptr) gPlatform->OpenWebAddress(kStoreWebPage);
}

// The trade window may hang under the in-game screen or stand in the dispatcher's stack by itself,
// so both places are searched.
bool TradeWindowOpen() {
  if (GameGUI::Current() != nullptr && HoldsTradeWindow(GameGUI::Current())) return true;
  if (gGuiEventDispatcher == nullptr) return false;
  for (int i = 0; i < gGuiEventDispatcher->StackCount(); ++i) {
    const BaseGump* entry = gGuiEventDispatcher->StackEntry(i);
    if (entry != nullptr && entry->id == kTradeWindowId) return true;
  }
  return false;
}

PurchaseItemGump::PurchaseItemGump(BaseGump* parentGump) : BaseGump(parentGump, kId, kEventMask) {
  // The older window is closed before current is replaced. Its OnClose clears current when it
  // still points to that window, so the assignment must come afterwards.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  background = FindShape("SkillBox");
  const uint8_t* frame = gShapeManager != nullptr ? gShapeManager->ImageFrame(background) : nullptr;
  rect = GumpRect{0, 0, (frame != nullptr ? FrameWidth(frame) : kFallbackWidth) - 1,
                  (frame != nullptr ? FrameHeight(frame) : kFallbackHeight) - 1};
  // The tabs run along the top and go on in a second row where the list's width ends.
  int32_t tabX = kTitleLeft;
  int32_t tabY = kTabTop;
  for (int32_t i = 0; i < kTabCount; ++i) {
    HyperLinkButton* tab =
        CreateHyperLink(tabX, tabY, this, kFirstTabId + i, kTabs[static_cast<size_t>(i)], kTabColour, kTabHighlight);
    // A link's width is known once it exists, so each tab is placed first and moved if its right
    // edge passes 12 + 272 = 284. The tabs after it carry on from its new place.
    if (tab->rect.right > kListLeft + ProductList::kWidth) {
      tabX = kTitleLeft;
      tabY += kTabRowHeight;
      tab->MoveTo(tabX, tabY);
    }
    tabX = tab->rect.right + kTabGap;
    tabs[static_cast<size_t>(i)] = tab;
  }
  for (int32_t i = 0; i < kColumnCount; ++i) {
    const LinkPlace& place = kColumns[static_cast<size_t>(i)];
    columns[static_cast<size_t>(i)] = CreateHyperLink(kListLeft + place.x, kColumnTop, this, kFirstColumnId + i,
                                                      place.label, kTabColour, kTabHighlight);
  }
  // Placed when a product is selected (ShowActionLinks).
  buy = CreateHyperLink(0, kActionTop, this, kBuyId, "BUY", kActionColour, kActionHighlight);
  use = CreateHyperLink(0, kActionTop, this, kUseId, "USE", kActionColour, kActionHighlight);
  addRecurring =
      CreateHyperLink(0, kActionTop, this, kAddRecurringId, "Add Recurring", kActionColour, kActionHighlight);
  removeRecurring =
      CreateHyperLink(0, kActionTop, this, kRemoveRecurringId, "Remove Recurring", kActionColour, kActionHighlight);
  details = CreateHyperLink(0, kActionTop, this, kDetailsId, "DETAILS", kActionColour, kActionHighlight);
  auto* buyTokens =
      CreateHyperLink(kTitleLeft, kWebTop, this, kBuyTokensId, "Buy Tokens", kActionColour, kActionHighlight);
  // Nothing else leads to the token transfer, so the store offers it beside "Buy Tokens".
  CreateHyperLink(buyTokens->rect.right + 24, kWebTop, this, kTransferTokensId, "Transfer Tokens", kActionColour,
                  kActionHighlight);
  // The list has to exist before RebuildList below, which fills it and hides the action links
  // while nothing is selected.
  list = new ProductList(this);
  list->MoveTo(kListLeft, kListTop);
  // The first tab and first column match the list's initial state: filter 0 and sorting by name.
  Highlight(tabs[0], true);
  Highlight(columns[0], true);
  MoveTo(kLeft, kTop);
  RebuildList();
}

void PurchaseItemGump::OnClose() {
  if (current == this) current = nullptr;
  // The methods that use the list test it for null, so calls made after closing do nothing with
  // it.
  list = nullptr;
}

// The pointer leads into the live catalogue. Look it up again for each action rather than storing
// it, as the product may be gone later.
const StoreProduct* PurchaseItemGump::Selected() const {
  const ProductCatalogue* catalogue = Catalogue();
  return list != nullptr && catalogue != nullptr ? list->Selected(*catalogue) : nullptr;
}

void PurchaseItemGump::RebuildList() {
  if (list != nullptr && Catalogue() != nullptr) list->Rebuild(*Catalogue());
  // Runs even without a catalogue, so that links are hidden when there is no product to act on.
  ShowActionLinks();
}

void PurchaseItemGump::ShowActionLinks() {
  const StoreProduct* product = Selected();
  // The links that apply stand side by side from the left, so none runs off the window.
  int32_t x = kTitleLeft;
  // Hidden links take no room: when just "USE" and "DETAILS" apply, "USE" stands at 12 and
  // "DETAILS" starts 14 pixels after its right edge.
  auto show = [&x](HyperLinkButton* link, bool shown) {
    link->hidden = shown ? 0 : 1;
    if (!shown) return;
    link->MoveTo(x, kActionTop);
    x = link->rect.right + kActionGap;
  };
  show(buy, product != nullptr && product->price > 0);
  show(use, product != nullptr && product->usable != 0 && product->owned > 0);
  // This condition and the next exclude each other, so a product offers either to start or to stop
  // recurring, never both.
  show(addRecurring, product != nullptr && product->recurringAllowed != 0 && product->recurring == 0);
  show(removeRecurring, product != nullptr && product->recurringAllowed != 0 && product->recurring != 0);
  show(details, product != nullptr);
}

void PurchaseItemGump::OnCommand(const GuiEvent& event) {
  const auto id = static_cast<int32_t>(event.value);
  // Tab ids run from 31239 to 31243 and column ids from 31244 to 31247, directly followed by the
  // list's own 31248. Another tab or column would need these ids renumbered.
  if (id >= kFirstTabId && id < kFirstTabId + kTabCount) {
    ChooseTab(id - kFirstTabId);
    return;
  }
  if (id >= kFirstColumnId && id < kFirstColumnId + kColumnCount) {
    ChooseColumn(id - kFirstColumnId);
    return;
  }
  switch (id) {
    // The list reports that a press changed its selection, so the set of usable links may differ
    // now.
    case ProductList::kId:
      ShowActionLinks();
      return;
    case kBuyId:
      Buy();
      return;
    case kUseId:
      Use();
      return;
    case kAddRecurringId:
    case kRemoveRecurringId:
      // Both links share one handler, which derives the direction from the product's present
      // state.
      SetRecurring();
      return;
    case kDetailsId:
      RequestDetails();
      return;
    case kBuyTokensId:
      OpenStoreWebPage();
      return;
    case kTransferTokensId:
      OpenTokenTransfer();
      return;
    default:
      return;
  }
}

void PurchaseItemGump::Buy() {
  const StoreProduct* product = Selected();
  ClientServices* services = Services();
  if (product == nullptr || services == nullptr) return;
  // The maximum does not bind products that expire: with one owned of at most one, a lasting
  // product is refused while an expiring one can be bought again.
  const bool atMaximum = product->owned >= product->maximum && !product->expires;
  const bool affordable = product->price <= services->tokenBalance;
  if (affordable && !atMaximum) {
    // The flag is raised when a purchase is written and holds back further ones while it is set,
    // so a double click does not buy twice.
    if (services->purchaseInProgress != 0) {
      AddText(CurrentTextView(),
              "You already have a purchase in progress. Please wait for the current purchase to "
              "clear before attempting another purchase.\n");
    } else {
      WriteStorePurchase(services->Link(), product->id);
      services->purchaseInProgress = 1;
    }
  }
  // The maximum is reported first, so a product that is both at its maximum and too expensive
  // gives one message, not two.
  if (atMaximum) {
    AddText(CurrentTextView(), "@FDYou already have the maximum %s that are allowed to be purchased at one time.\n",
            product->name.c_str());
  } else if (!affordable) {
    AddText(CurrentTextView(), "@FDYou don't have enough tokens to purchase %s.\n", product->name.c_str());
  }
}

void PurchaseItemGump::Use() {
  const StoreProduct* product = Selected();
  if (product == nullptr || product->owned < 1 || product->usable == 0) return;
  // Copied before the prompt runs, because the product pointer may no longer be valid when the
  // prompt returns.
  const int32_t id = product->id;
  if (id != StoreProduct::kRenameProduct) {
    if (PacketStream* link = Link()) WriteStoreUse(*link, id, 0, "");
    return;
  }
  if (gGuiEventDispatcher == nullptr) return;
  // The result buffer is shared by the prompts, so it is emptied first; otherwise an earlier
  // answer could be taken for the new name.
  TextInputGump::ResultBuffer()[0] = '\0';
  auto* prompt = new TextInputGump("New Character Name", "", kNewNameLength);
  const intptr_t answer = gGuiEventDispatcher->RunModal(prompt);
  // The prompt's answer outlives the prompt; the catalogue may not have, so only the id is used.
  if (answer == 0 || TextInputGump::ResultBuffer()[0] == '\0') return;
  // The link is asked for again here, since the services may have changed while the prompt was
  // open.
  if (PacketStream* link = Link()) WriteStoreUse(*link, id, 0, TextInputGump::ResultBuffer());
}

void PurchaseItemGump::SetRecurring() {
  const StoreProduct* product = Selected();
  if (product == nullptr || product->recurringAllowed == 0) return;
  // The last argument is the state wanted, the opposite of the present one. The product itself is
  // not changed here, so the links stay as they are until the catalogue changes and the list is
  // rebuilt.
  if (PacketStream* link = Link()) WriteStoreRecurring(*link, product->id, product->recurring == 0);
}

void PurchaseItemGump::RequestDetails() {
  const StoreProduct* product = Selected();
  if (product == nullptr) return;
  // The same packet as for using a product, with 1 in place of 0 to ask for its details.
  if (PacketStream* link = Link()) WriteStoreUse(*link, product->id, 1, "");
}

void PurchaseItemGump::ChooseTab(int32_t index) {
  if (index < 0 || index >= kTabCount || list == nullptr) return;
  const int32_t category = kTabCategories[static_cast<size_t>(index)];
  for (int32_t i = 0; i < kTabCount; ++i) Highlight(tabs[static_cast<size_t>(i)], i == index);
  // Must come before SetFilter, which overwrites the filter compared here. Otherwise Rebuild would
  // carry the selection along to a tab that also holds the product, such as from "Items" to "All".
  // Pressing the current tab again keeps the selection.
  if (category != list->Filter()) list->ClearSelection();
  list->SetFilter(category);
  RebuildList();
}

void PurchaseItemGump::ChooseColumn(int32_t index) {
  if (index < 0 || index >= kColumnCount || list == nullptr) return;
  for (int32_t i = 0; i < kColumnCount; ++i) Highlight(columns[static_cast<size_t>(i)], i == index);
  // The column's index is used directly as the sort mode, so kColumns must keep the order name,
  // price, owned, expiry of ProductList's modes 0 to 3. The selection follows its product through
  // the new order.
  list->SetSortMode(index);
  RebuildList();
}

void PurchaseItemGump::OpenTokenTransfer() {
  // A transfer window that is already open is left alone, which keeps what was entered in it.
  if (CTokenTransfer::Current() != nullptr) return;
  if (TradeWindowOpen()) {
    AddText(CurrentTextView(), "@FDYou cannot transfer tokens when in a trade.\n");
    return;
  }
  new CTokenTransfer(GameGUI::Current());
}

void PurchaseItemGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(background, x, y);
  FontHandle font = WindowFont(kTitleColour);
  DrawString(font, "@48Morvane Exchange", x + kTitleLeft, y + kTitleTop);
  font.colour = kTitleColour;
  DrawAligned(font, 1, x + kBalanceRight, y + kTitleTop, "TOKENS: @5E%d@18",
              Services() != nullptr ? Services()->tokenBalance : 0);
  // The details are drawn afresh from the catalogue, so a changed description shows without a
  // rebuild.
  DrawDetails(x + kListLeft, y + kDetailsTop);
}

void PurchaseItemGump::DrawDetails(int32_t x, int32_t y) const {
  const StoreProduct* product = Selected();
  const ProductCatalogue* catalogue = Catalogue();
  if (product == nullptr || catalogue == nullptr) return;
  FontHandle font = WindowFont(kDetailColour);
  const int32_t spacing = font.LineHeight() + 3;
  int32_t top = y;
  // The calls below share top, so each text continues under the one before it.
  auto lines = [&](const std::string& text, int colour) {
    WrapText(font, text, ProductList::kWidth - 4, [&](const std::string& line) {
      // The area is 345 - 264 = 81 pixels high. With a spacing of 15, five lines fit, the fifth
      // ending at 75, and a sixth would reach 90. A skipped line does not advance top, so later
      // ones are skipped too, and a long description can crowd out the bundle and requirement
      // lists.
      if (top + spacing > y + (kDetailsBottom - kDetailsTop)) return;
      font.colour = colour;
      DrawString(font, line, x, top);
      top += spacing;
    });
  };
  lines(product->description, kDetailColour);
  if (!product->bundleContents.empty())
    lines(NamedList("Bundles:", product->bundleContents, *catalogue), kDetailLabelColour);
  if (!product->requiredProducts.empty())
    lines(NamedList("Requires:", product->requiredProducts, *catalogue), kDetailLabelColour);
}
