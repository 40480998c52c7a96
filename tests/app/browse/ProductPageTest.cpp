/*
 * Opens the product page in the running app and checks its purchase buttons, sharing, closing, and
 * the page for media without products. Expected values come from the demo catalogue: a product
 * with enough links is picked, turned into the app's own record by Wire and handed to Open. What
 * the page did is then read from its nodes, from the system's list of opened URLs and shares, from
 * the service's request counts and, for clicks, from the service's database. Prepared replies must
 * be set before Open, because the page sends its requests as it opens.
 */
#include "app/TestApp.h"

#include "app/browse/ProductLink.h"
#include "app/browse/ProductPageAccess.h"
#include "app/browse/ShareProductButton.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/NoProductsPage.h"
#include "app/core/contexts/ProductPage.h"
#include "app/search/AudioSearchFixture.h"
#include "app/ui/widgets/BottomBarController.h"

#include "engine/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using apptest::TestApp;
using quorin::ProductPageAccess;

namespace {

const service::Catalogue& Catalogue()
{
    return apptest::DemoCatalogue(0);
}

// Keeps the order of the catalogue and returns pointers into it, so nothing here owns a link. A
// product without links gives an empty vector.
std::vector<const service::PurchaseLinkRecord*> LinksOf(const std::string& product)
{
    std::vector<const service::PurchaseLinkRecord*> links;
    for (const auto& link : Catalogue().purchaseLinks)
        if (link.productGuid == product)
            links.push_back(&link);
    return links;
}

// A product of the demo catalogue with at least `links` purchase links.
const service::ProductRecord* ProductWithLinks(std::size_t links)
{
    // Takes the first product that has enough links, so the result may have more than asked for.
    // It is null when there is none, which the tests check before use.
    for (const auto& product : Catalogue().products)
        if (LinksOf(product.guid).size() >= links)
            return &product;
    return nullptr;
}

// Carries over guid, name, description and brand only. Links and prices are left out, so whatever
// the page shows of them must have come from the service.
quorin::DataSchemes::ProductData Wire(const service::ProductRecord& product)
{
    quorin::DataSchemes::ProductData data;
    data.guid = product.guid;
    data.name = product.name;
    data.description = product.description;
    data.brand_guid = product.brandGuid;
    return data;
}

class ProductPageTest : public ::testing::Test {
protected:
    ProductPageTest()
    {
        // Set before StartUp, so the app finds the flag when it starts.
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
    }
    // The context gets the product first, because ChangeContext passes only the page's name. The
    // assertion ends Open alone, not the test that called it.
    void Open(quorin::DataSchemes::ProductData product)
    {
        contexts().GetContext<quorin::ProductPage>("ProductPage").productData = std::move(product);
        app.manager().ChangeContext("ProductPage");
        app.Run(1);
        ASSERT_TRUE(app.IsLoaded("ProductPage"));
    }
    quorin::ContextsController& contexts() { return *app.manager().contexts_controller; }
    // Clicks on the link that the service's own database holds.
    int ClicksRecorded(const std::string& link)
    {
        // Reads the database file through a second, read-only connection, so the check itself
        // cannot change what the service stored. Any failure gives -1, which cannot be mistaken
        // for a count of 0.
        sqlite3* db = nullptr;
        const std::string file = (app.dataDirectory() / "service" / "service.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a connection even when opening fails, and that one has to
            // be closed as well; closing a null one does nothing.
            sqlite3_close(db);
            return -1;
        }
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT COUNT(*) FROM product_views WHERE link_guid = ?1", -1, &query, nullptr);
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the text, so the binding does not
        // depend on how long the string lives.
        sqlite3_bind_text(query, 1, link.c_str(), -1, SQLITE_TRANSIENT);
        // COUNT(*) gives one row even when nothing matches, so an unknown link yields 0; a step
        // without a row means the query failed.
        const int count = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
        // The statement goes before the connection, since sqlite3_close refuses while a statement
        // is still open.
        sqlite3_finalize(query);
        sqlite3_close(db);
        return count;
    }
    ProductPageAccess& page() { return *engine::FindObjectOfType<ProductPageAccess>(); }
    // A missing container gives an empty vector, the same as a container without buttons. The
    // order is that of the nodes on the page.
    std::vector<engine::Node*> PurchaseButtons()
    {
        engine::Node* content = app.Find("ProductPage/page/body/content/purchase_links");
        std::vector<engine::Node*> buttons;
        if (content)
            for (engine::Node* child : content->children())
                buttons.push_back(child);
        return buttons;
    }

    TestApp app;
};

TEST_F(ProductPageTest, EveryPurchaseLinkGetsAButtonInServiceOrderThatOpensAndReportsIt)
{
    const service::ProductRecord* product = ProductWithLinks(2);
    ASSERT_NE(product, nullptr) << "the demo catalogue has a product sold in two shops";
    Open(Wire(*product));

    const auto links = LinksOf(product->guid);
    const auto buttons = PurchaseButtons();
    // The buttons are compared with the page's own links and then with the catalogue's, so a link
    // lost on the way to the page differs from one lost while drawing. The size is settled before
    // buttons[1] is used.
    ASSERT_EQ(buttons.size(), page().purchaseLinks().size());
    ASSERT_EQ(buttons.size(), links.size());
    EXPECT_EQ(app.TextOf("ProductPage/page/body/content/name"), product->name);
    // The first link's price, in euros; none for a price of nothing.
    const float price = page().purchaseLinks().front().price;
    // Both sides are yes or no and must agree: a price of 99 needs the euro sign, a price of 0
    // must come without it.
    EXPECT_EQ(app.TextOf("ProductPage/page/body/content/price").find("€") != std::string::npos, price > 0) << price;
    EXPECT_TRUE(app.IsShown("ProductPage/page/top_bar/share_button"));

    // Each button carries its own link, and a tap on the second opens the
    // second and tells the service which one it was.
    std::vector<std::string> urls;
    for (engine::Node* button : buttons)
        urls.push_back(button->GetComponent<quorin::ProductLink>()->url);
    // This only proves that each button's URL belongs to the product; the next check ties the
    // first button to the page's first link.
    for (const std::string& url : urls)
        EXPECT_TRUE(std::any_of(links.begin(), links.end(), [&](auto* link) { return link->url == url; })) << url;
    EXPECT_EQ(urls.front(), page().purchaseLinks().front().url.value_or(""));

    const auto* second = buttons[1]->GetComponent<quorin::ProductLink>();
    const std::string click = "products/" + product->guid + "/purchase_links/" + second->link_guid + "/actions/click";
    // Starting from zero, the single request counted later must come from this press and not from
    // opening the page.
    ASSERT_EQ(app.service().RequestsTo(click), 0);
    std::vector<std::pair<std::string, std::string>> registered;
    // The event is static and so outlives this test, while the handler holds a reference to a
    // local vector.
    const auto heard = quorin::ProductLink::onClickRegistered().Add(
        [&registered](std::string product, std::string link) { registered.emplace_back(product, link); });
    // Both buttons share their name; the second is pressed as its tap would.
    buttons[1]->GetComponent<engine::Button>()->Press();
    app.Run(0.5);
    // Removed before the assertions below, since a fatal one would leave the test with the handler
    // still attached to a vector that is gone.
    quorin::ProductLink::onClickRegistered().Remove(heard);
    ASSERT_EQ(app.system().openedUrls().size(), 1u);
    EXPECT_EQ(app.system().openedUrls().front(), second->url);
    EXPECT_EQ(app.service().RequestsTo(click), 1);
    // The service kept the click, and told the app so.
    EXPECT_EQ(ClicksRecorded(second->link_guid), 1);
    // Exactly one pair is expected, with the product first and the link second, so a click
    // announced twice fails as well.
    EXPECT_EQ(registered,
        (std::vector<std::pair<std::string, std::string>> { { product->guid, second->link_guid } }));
    const auto events = app.analytics().ValuesOf("event");
    // The event must be counted once among all those recorded, whatever else opening the page has
    // logged.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ACTION_PURCHASE_LINK_CLICKED"), 1);
}

TEST_F(ProductPageTest, EachPurchaseButtonNamesItsShopEvenWithoutTheRetailersRecord)
{
    const service::ProductRecord* product = ProductWithLinks(2);
    ASSERT_NE(product, nullptr);
    const auto links = LinksOf(product->guid);
    // Finds the shop's name by guid in the demo catalogue. The empty string for an unknown guid
    // would make the expected label end after "Buy at ".
    const auto retailerOf = [](const std::string& guid) {
        for (const auto& retailer : Catalogue().retailers)
            if (retailer.guid == guid)
                return retailer.name;
        return std::string();
    };
    // The first retailer's record is refused; the others answer.
    app.service().ReplyTo("retailers/" + links.front()->retailerGuid, 500, "Database is busy");
    Open(Wire(*product));
    // Another second on top of the one in Open, to let the retailers' answers reach the labels.
    app.Run(1);

    const auto buttons = PurchaseButtons();
    ASSERT_EQ(buttons.size(), links.size());
    for (engine::Node* button : buttons) {
        const auto* link = button->GetComponent<quorin::ProductLink>();
        // Buttons and catalogue links are matched by guid, so this test does not depend on their
        // order.
        const auto record
            = std::find_if(links.begin(), links.end(), [&](auto* l) { return l->guid == link->link_guid; });
        ASSERT_NE(record, links.end());
        const std::string label = button->Find("label")->GetComponent<engine::Text>()->text;
        if ((*record)->retailerGuid == links.front()->retailerGuid) {
            // "https://shop1.quorin-demo.example/p/..." names its host.
            const std::string host = link->url.substr(8, link->url.find('/', 8) - 8);
            EXPECT_EQ(label, "Buy at " + host);
        } else {
            EXPECT_EQ(label, "Buy at " + retailerOf((*record)->retailerGuid));
        }
    }
}

TEST_F(ProductPageTest, ShareHandsTheFirstLinkToTheSystemAndCopiesItFromOurPanel)
{
    const service::ProductRecord* product = ProductWithLinks(1);
    ASSERT_NE(product, nullptr);
    Open(Wire(*product));
    const std::string first = page().purchaseLinks().front().url.value_or("");

    app.Tap("ProductPage/page/top_bar/share_button");
    app.Run(0.5);
    ASSERT_EQ(app.system().shares().size(), 1u);
    // The shared text is the greeting, a line break and the link. The subject is the greeting
    // alone, with its line break kept.
    EXPECT_EQ(app.system().shares().front().text, "Look what I found with Quorin\n" + first);
    EXPECT_EQ(app.system().shares().front().subject, "Look what I found with Quorin\n");
    // Fatal, because the next tap needs the panel to be there.
    ASSERT_TRUE(app.IsShown("ProductPage/share_panel"));

    app.Tap("ProductPage/share_panel/sheet/copy_link_button");
    app.Run(0.2);
    // The clipboard gets the bare link without the greeting, and copying also closes the panel.
    EXPECT_EQ(app.system().clipboardText(), first);
    EXPECT_FALSE(app.IsShown("ProductPage/share_panel"));
}

TEST_F(ProductPageTest, AProductWithoutLinksShowsItselfWithoutPurchaseOrShare)
{
    const service::ProductRecord* product = ProductWithLinks(1);
    ASSERT_NE(product, nullptr);
    // The product does have links in the catalogue; this reply takes them away, so the page must
    // go by what the service answers.
    app.service().ReplyTo("purchase_links", 200, "[]");
    Open(Wire(*product));

    EXPECT_EQ(app.TextOf("ProductPage/page/body/content/name"), product->name);
    EXPECT_TRUE(PurchaseButtons().empty());
    EXPECT_FALSE(app.IsShown("ProductPage/page/top_bar/share_button"));
    EXPECT_EQ(app.TextOf("ProductPage/page/body/content/price"), "");
}

TEST_F(ProductPageTest, TheBackButtonClosesThePageThroughTheManagerAndBringsTheBarBack)
{
    const service::ProductRecord* product = ProductWithLinks(1);
    ASSERT_NE(product, nullptr);
    Open(Wire(*product));
    // Checked before the tap, so that the false expected later shows a change and not a flag that
    // was never set.
    ASSERT_TRUE(app.manager().productPageLoaded());

    app.Tap("ProductPage/page/top_bar/back_button");
    app.Run(0.5);
    EXPECT_FALSE(app.IsLoaded("ProductPage"));
    EXPECT_FALSE(app.manager().productPageLoaded()) << "the manager's record of open pages stays true";
    EXPECT_EQ(app.currentScreen(), "Descubre");
    const auto& bar = *app.manager().bottom_bar;
    // The bar must have finished its move: its background has to stand where the visible place's
    // node stands.
    EXPECT_EQ(app.Find("Foreground/bottomBar/bottomBG")->rect().position, bar.visiblePosition->rect().position);
}

TEST_F(ProductPageTest, TheNoProductsPageNamesTheMediaAndLeadsToTheSearch)
{
    // This page takes its title from the context and has no record of the media, so the fields are
    // set before the change.
    auto& noProducts = contexts().GetContext<quorin::NoProductsPage>("NoProductsPage");
    noProducts.title = "El último verano";
    noProducts.imageUrl = "";
    app.manager().ChangeContext("NoProductsPage");
    app.Run(1);
    // The title is put at the start of a fixed sentence, accents included.
    EXPECT_EQ(app.TextOf("NoProductsPage/page/message"), "El último verano has no products yet. They are coming soon!");

    app.Tap("NoProductsPage/page/continue_button");
    app.Run(0.5);
    EXPECT_EQ(app.currentScreen(), "Search");
}

} // namespace
