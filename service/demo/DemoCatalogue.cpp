/*
 * Builds the whole demo catalogue in memory from a seed, without touching a store. One Builder
 * owns one random generator and one growing Catalogue, and its steps append records that refer to
 * earlier ones by guid. Guids and picture ids are hashes rather than random draws, so they stay
 * put when the draws change, whereas prices, times and choices depend on how many draws came
 * before them. Pictures are kept as recipes and soundtracks as a seed and a length; nothing is
 * rendered here.
 */
#include "service/demo/DemoCatalogue.h"

#include "service/api/Sha.h"
#include "service/demo/ArtRandom.h"
#include "service/demo/PictureRenderer.h"
#include "service/demo/Soundtrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace service::demo {

namespace {

// Shape of the catalogue; the description in the header follows these.
struct Layout {
    int films { 4 };
    // The same index in episodesPerSeason is the same series: 3 seasons of 3 episodes, then 1
    // season of 4, which makes 13 episodes.
    std::array<int, 2> seriesSeasons { 3, 1 };
    std::array<int, 2> episodesPerSeason { 3, 4 };
    // AddBrands takes all but the last from brandNames, which has 11 entries; a value above 12
    // would pad the list with empty names.
    int brands { 12 }; // the last one is "None"
    int variantsPerKind { 3 };
    // Must not exceed the number of products (24 kinds times 3 variants, 72), since the shuffled
    // product list is cut down to this size.
    int productsPerMedia { 14 }; // products a timeline draws from
    double denseTimelineSeconds { 600.0 }; // a product every few seconds here: where demo audio is played
    double denseStepMin { 8.0 }; // s between appearances in the dense stretch
    double denseStepMax { 22.0 };
    int sparseEntries { 12 }; // spread over the rest of the media
    int similarOneIn { 7 }; // entries marked as a similar product
    int outstandingOneIn { 5 };
    int emptyProductOneIn { 31 }; // entries without a product
    int maxRegisterAgeDays { 120 }; // registration times spread over this many days
    int filmDurationMin { 85 * 60 };
    int filmDurationMax { 135 * 60 };
    int episodeDurationMin { 24 * 60 };
    int episodeDurationMax { 52 * 60 };
};

constexpr Layout layout {};

// Does its own integer arithmetic, so a seed gives the same sequence on every platform; the
// standard library's distributions leave their algorithm to the implementation.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : _state(seed)
    {
    }
    std::uint64_t Next()
    {
        // The state moves on by an odd constant before it is mixed, so it passes through all 2^64
        // values before repeating and a seed of 0 works like any other.
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull); // splitmix64
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included: Between(0, 1) gives 0 or 1. high must not be below low, as high =
    // low - 1 would already divide by zero.
    int Between(int low, int high)
    {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    double Real(double low, double high)
    {
        // The shift keeps 53 bits, as many as a double holds exactly, and the divisor is 2^53, so
        // the fraction runs from 0 up to but not including 1.
        return low + (high - low) * static_cast<double>(Next() >> 11) / 9007199254740992.0;
    }
    bool OneIn(int n) { return Next() % static_cast<std::uint64_t>(n) == 0; }
    // Returns a reference into the list, which must not be empty.
    template <class T> const T& Pick(const std::vector<T>& items) { return items[Next() % items.size()]; }
    // Fisher-Yates from the back: an item swaps with itself or an earlier one. It uses size - 1
    // draws, so a longer or shorter list shifts every value generated later.
    template <class T> void Shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[Next() % i]);
    }

private:
    std::uint64_t _state;
};

// A title with the scene its pictures show and their hue (degrees).
struct Titled {
    std::string title;
    std::string scene;
    int hue;
};

// The first film is picked from these, so a catalogue always holds a title with letters outside
// ASCII.
const std::vector<Titled> accentedFilmTitles { { "El último verano", "horizon", 15 },
    { "Canción de otoño", "leaves", 20 }, { "La señal del faro", "lighthouse", 225 },
    { "Años de azúcar", "sweets", 330 } };
const std::vector<Titled> filmTitles { { "Noche en Valencia", "windows", 235 },
    { "Marea alta", "waves", 195 }, { "Ciudad de cristal", "windows", 190 },
    { "El jardín de invierno", "snow", 215 }, { "Camino al norte", "road", 25 },
    { "Luces de feria", "fair", 280 }, { "La casa de las dunas", "dunes", 30 },
    { "Tres días en Lisboa", "rooftops", 20 }, { "El cartero de Sóller", "mountains", 35 },
    { "Después de la lluvia", "rain", 210 } };
const std::vector<Titled> seriesTitles { { "Los Aranda", "home", 250 }, { "Distrito Sur", "windows", 265 },
    { "Puerto Claro", "harbour", 200 }, { "La redacción", "newsprint", 210 },
    { "Hotel Mirador", "hotel", 10 }, { "Vecinos de la calle Mayor", "rooftops", 350 } };
const std::vector<std::string> episodeTitles { "El regreso", "La cena", "Tormenta", "Secretos", "La boda",
    "El viaje", "Mentiras piadosas", "El concurso", "Despedidas", "Nuevos vecinos", "La fiesta", "El juicio",
    "Amanecer", "Cuentas pendientes", "La herencia", "Verano", "El apagón", "Todo o nada" };
const std::vector<std::string> people { "Lucía Ferrer", "Marc Puig", "Elena Ortega", "Javier Soler",
    "Nuria Vidal", "Carlos Beltrán", "Ana Castell", "Pablo Ibáñez", "Marta Roig", "Diego Navarro",
    "Laia Serra", "Hugo Campos", "Irene Molina", "Óscar Prats", "Sara Ledesma", "Tomás Guerrero" };
const std::vector<std::string> synopses { "Un verano cambia para siempre la vida de una familia.",
    "Dos desconocidos coinciden en un viaje que no esperaban.",
    "Una periodista descubre un secreto que nadie quiere contar.",
    "Tres amigos de la infancia vuelven al pueblo donde crecieron.",
    "Una herencia inesperada revuelve la calma de un barrio.",
    "La vida de un hotel de costa, temporada tras temporada." };
const std::vector<std::string> brandNames { "Aurora", "Brisa", "Cobalto", "Delta Norte", "Estela", "Faro",
    "Granate", "Humo", "Índigo", "Lince", "Mistral" };
const std::vector<std::string> retailerNames { "Mercado Central", "Tienda Nube", "La Galería", "Bazar Azul",
    "Puerto Compras" };
// A product's name starts with its kind; its picture shows the kind's silhouette.
struct ProductKind {
    std::string name;
    std::string silhouette;
};

const std::vector<ProductKind> productKinds { { "Chaqueta", "jacket" }, { "Gafas de sol", "sunglasses" },
    { "Reloj", "watch" }, { "Zapatillas", "trainers" }, { "Bolso", "bag" }, { "Lámpara", "lamp" },
    { "Sofá", "sofa" }, { "Taza", "mug" }, { "Bicicleta", "bicycle" }, { "Cámara", "camera" },
    { "Auriculares", "headphones" }, { "Vestido", "dress" }, { "Camisa", "shirt" }, { "Sombrero", "hat" },
    { "Bufanda", "scarf" }, { "Mochila", "backpack" }, { "Portátil", "laptop" }, { "Teléfono", "phone" },
    { "Perfume", "perfume" }, { "Jarrón", "vase" }, { "Cafetera", "coffee maker" }, { "Guitarra", "guitar" },
    { "Botas", "boots" }, { "Cinturón", "belt" } };
// The colours products come in; the variants of a kind stay apart on this wheel.
const std::vector<std::string> productColours { "#2C3E6B", "#C0603A", "#D9A431", "#6F9A6A", "#7E2A3A",
    "#2A8C8C", "#3C3F46", "#E8735F", "#6E7540", "#4F8FD0", "#6F4A7E", "#B89A6E" };
const std::vector<std::string> modelNames { "Orión", "Vega", "Lyra", "Altair", "Nova", "Sirio" };

// Good for one Build, which moves the catalogue out. The steps share _random, so a draw added,
// removed or moved changes what is generated after it for the same seed.
class Builder {
public:
    explicit Builder(const DemoCatalogueConfig& config)
        : _config(config)
        , _random(config.seed)
    {
    }

    Catalogue Build()
    {
        // The order matters: products take a brand's guid, links need products and retailers,
        // timelines need products and media, and films come before series because AddTimelines
        // finds the last film by its position.
        AddRetailers();
        AddBrands();
        AddProducts();
        AddPurchaseLinks();
        AddFilms();
        AddSeries();
        AddTimelines();
        AddSoundtracks();
        // A plain return does not move a member, so without std::move the whole catalogue would be
        // copied.
        return std::move(_catalogue);
    }

private:
    // The kind keeps records with the same index apart, and the seed keeps catalogues apart: film
    // 0 of seed 1 hashes "1:film:0". The first 32 of the 64 hex digits are kept.
    std::string Guid(std::string_view kind, int index) const
    {
        return Sha256Hex(std::to_string(_config.seed) + ":" + std::string(kind) + ":" + std::to_string(index))
            .substr(0, 32);
    }

    std::string AddPicture(std::string_view shape, PictureDesign design, std::string_view owner)
    {
        PictureRecord picture;
        // The shape is hashed too because a media has both a poster and a banner under one guid.
        // The design is left out, so a changed recipe keeps its id.
        picture.id = Sha256Hex(std::string(shape) + ":" + std::string(owner)).substr(0, 24);
        design.shape = std::string(shape);
        picture.recipe = PictureRecipe(design);
        _catalogue.pictures.push_back(picture);
        return picture.id;
    }

    // whose becomes the motif, which PaintMark compares with "retailer" to choose emblem and
    // lettering. The hue is a shared draw; the seed comes from the guid.
    std::string AddMark(std::string_view whose, const std::string& name, const std::string& guid)
    {
        PictureDesign mark;
        mark.hue = _random.Between(0, 359);
        mark.seed = SeedOf(guid);
        mark.motif = std::string(whose);
        mark.title = name;
        return AddPicture("logo", mark, guid);
    }

    // Lies at least one day before now and at most one second short of 121 days: 120 * 86400 +
    // 86399 seconds.
    std::int64_t RegisterTime()
    {
        return _config.now - static_cast<std::int64_t>(_random.Between(1, layout.maxRegisterAgeDays)) * 86400
            - _random.Between(0, 86399);
    }

    // Shuffling a copy and taking the front gives three different names, which three separate
    // picks would not guarantee.
    std::string Cast()
    {
        auto pool = people;
        _random.Shuffle(pool);
        return pool[0] + ", " + pool[1] + ", " + pool[2];
    }

    void AddRetailers()
    {
        for (std::size_t i = 0; i < retailerNames.size(); ++i) {
            const std::string guid = Guid("retailer", static_cast<int>(i));
            _catalogue.retailers.push_back(
                RetailerRecord { guid, retailerNames[i], AddMark("retailer", retailerNames[i], guid) });
        }
    }

    void AddBrands()
    {
        auto names = brandNames;
        _random.Shuffle(names);
        names.resize(static_cast<std::size_t>(layout.brands - 1));
        // Added after the shuffle so that it stays last. The 11 other names are all in use, so the
        // shuffle changes only their order.
        names.push_back("None");
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string guid = Guid("brand", static_cast<int>(i));
            _catalogue.brands.push_back(BrandRecord { guid, names[i], AddMark("brand", names[i], guid) });
        }
    }

    void AddProducts()
    {
        const int count = static_cast<int>(productKinds.size()) * layout.variantsPerKind;
        std::vector<std::size_t> firstColour(productKinds.size());
        for (int i = 0; i < count; ++i) {
            // Goes through all kinds once per variant: with 24 kinds, i = 50 is kind 2, variant 2.
            const std::size_t kindIndex = static_cast<std::size_t>(i) % productKinds.size();
            const std::size_t variant = static_cast<std::size_t>(i) / productKinds.size();
            const auto& kind = productKinds[kindIndex].name;
            // A variant has its own pair of models, so no kind repeats a name: variant 0 takes
            // index 0 or 1, variant 1 takes 2 or 3, variant 2 takes 4 or 5.
            const auto& model
                = modelNames[static_cast<std::size_t>(
                                 i / static_cast<int>(productKinds.size()) * 2 + _random.Between(0, 1))
                    % modelNames.size()];
            const auto& brand
                = _catalogue.brands[static_cast<std::size_t>(_random.Between(0, layout.brands - 1))];
            ProductRecord product;
            product.guid = Guid("product", i);
            product.name = kind + " " + model;
            product.brandGuid = brand.guid;
            product.description = brand.name == "None" ? product.name + ", sin marca conocida."
                                                       : product.name + " de " + brand.name + ".";
            PictureDesign picture;
            picture.hue = _random.Between(0, 359);
            // The first round over the kinds is variant 0, so this is set before a later variant
            // of the kind reads it.
            if (variant == 0)
                firstColour[kindIndex] = static_cast<std::size_t>(picture.hue) % productColours.size();
            // Variants lie a third of the 12 colours apart: hue 200 gives 200 % 12 = 8, so they
            // take 8, (8 + 4) % 12 = 0 and (8 + 8) % 12 = 4.
            picture.colour = productColours[(firstColour[kindIndex] + variant * productColours.size() / 3)
                % productColours.size()];
            picture.seed = SeedOf(product.guid);
            picture.motif = productKinds[kindIndex].silhouette;
            picture.title = product.name;
            product.iconPicture = AddPicture("product", picture, product.guid);
            product.outstanding = _random.OneIn(layout.outstandingOneIn) ? 1 : 0;
            _catalogue.products.push_back(product);
        }
    }

    void AddPurchaseLinks()
    {
        const auto& products = _catalogue.products;
        // The test for no links comes first: product 15 is a multiple of 5, but 15 % 4 is 3, so it
        // gets none.
        for (std::size_t i = 0; i < products.size(); ++i) {
            // Every fourth product has none, every fifth has three; the first with links is free.
            const int links = i % 4 == 3 ? 0 : (i % 5 == 0 ? 3 : _random.Between(1, 2));
            // A shuffled copy gives the links of a product different retailers; links must not
            // exceed the five there are.
            auto retailers = _catalogue.retailers;
            _random.Shuffle(retailers);
            for (int k = 0; k < links; ++k) {
                PurchaseLinkRecord link;
                // Four indices are set aside per product and at most three used, so they never
                // overlap: product 2 owns 8 to 11.
                link.guid = Guid("link", static_cast<int>(i) * 4 + k);
                link.productGuid = products[i].guid;
                link.retailerGuid = retailers[static_cast<std::size_t>(k)].guid;
                // Drawn as whole cents and then divided, so the drawn prices run from 4.99 to
                // 399.99.
                link.price = i == 0 && k == 0 ? 0.0 : _random.Between(499, 39999) / 100.0;
                link.currency = "EUR";
                link.url = "https://shop" + std::to_string(k + 1) + ".quorin-demo.example/p/" + link.guid;
                _catalogue.purchaseLinks.push_back(link);
            }
        }
    }

    void AddFilms()
    {
        auto titles = filmTitles;
        _random.Shuffle(titles);
        for (int i = 0; i < layout.films; ++i) {
            MediaRecord film;
            film.guid = Guid("film", i);
            film.type = MediaType::Film;
            // Later films take places 1 to 3 of the shuffled list, which shares no title with the
            // accented one, so no two films have the same title.
            const Titled& titled
                = i == 0 ? _random.Pick(accentedFilmTitles) : titles[static_cast<std::size_t>(i)];
            // Title and guid must be set before FillCommon, which copies the title into the design
            // and hashes the guid into the picture ids.
            film.title = titled.title;
            FillCommon(film, Look(titled, film.guid));
            film.duration = _random.Between(layout.filmDurationMin, layout.filmDurationMax);
            _catalogue.media.push_back(film);
            // An index rather than a pointer, as the media list goes on growing and may
            // reallocate.
            _timelineMedia.push_back(_catalogue.media.size() - 1);
        }
    }

    void AddSeries()
    {
        auto titles = seriesTitles;
        _random.Shuffle(titles);
        auto episodeNames = episodeTitles;
        _random.Shuffle(episodeNames);
        // Runs on across seasons and series: 13 episodes from 18 names means no repeats, and
        // beyond that the modulo would start over.
        std::size_t nextEpisodeName = 0;
        for (std::size_t s = 0; s < layout.seriesSeasons.size(); ++s) {
            MediaRecord series;
            series.guid = Guid("series", static_cast<int>(s));
            series.type = MediaType::Series;
            series.title = titles[s].title;
            const PictureDesign seriesLook = Look(titles[s], series.guid);
            FillCommon(series, seriesLook);
            series.numberOfSeasons = layout.seriesSeasons[s];
            // The series goes into the media list but not into _timelineMedia, so it gets no
            // timeline of its own.
            _catalogue.media.push_back(series);
            int episodeIndex = 0;
            for (int season = 1; season <= series.numberOfSeasons; ++season) {
                for (int e = 1; e <= layout.episodesPerSeason[s]; ++e, ++episodeIndex) {
                    MediaRecord episode;
                    // A series has a block of 100 indices: season 2 of series 0 starts at 3,
                    // series 1 at 100. More than 100 episodes in a series would run into the next
                    // block.
                    episode.guid = Guid("episode", static_cast<int>(s) * 100 + episodeIndex);
                    episode.type = MediaType::Episode;
                    episode.title = episodeNames[nextEpisodeName++ % episodeNames.size()];
                    // An episode wears its series' look, a shade further round the colour wheel per season.
                    PictureDesign look = seriesLook;
                    // Season 2 of a series with hue 350 gets (350 + 14) % 360 = 4.
                    look.hue = (look.hue + (season - 1) * 14) % 360;
                    look.kicker = series.title;
                    // Set before FillCommon, which would otherwise use the production year as the
                    // caption.
                    look.caption = "T" + std::to_string(season) + " · E" + std::to_string(e);
                    // The same scene and colours, its details (windows lit, boats, stars) of its own.
                    look.seed = SeedOf(episode.guid);
                    FillCommon(episode, look);
                    // FillCommon has just drawn a cast, director and year for the episode; these
                    // lines replace them with the series' own, so they must follow it.
                    episode.cast = series.cast;
                    episode.director = series.director;
                    // A series of 2010 has its third season in 2012.
                    episode.productionYear = series.productionYear + season - 1;
                    episode.seriesGuid = series.guid;
                    episode.seasonNumber = season;
                    episode.chapterNumber = std::to_string(e);
                    episode.duration = _random.Between(layout.episodeDurationMin, layout.episodeDurationMax);
                    _catalogue.media.push_back(episode);
                    _timelineMedia.push_back(_catalogue.media.size() - 1);
                }
            }
        }
    }

    static PictureDesign Look(const Titled& titled, const std::string& guid)
    {
        PictureDesign look;
        look.hue = titled.hue;
        look.seed = SeedOf(guid);
        look.motif = titled.scene;
        return look;
    }

    // look is a copy, so the title and caption written here do not reach the design that AddSeries
    // reuses for its episodes.
    void FillCommon(MediaRecord& media, PictureDesign look)
    {
        media.description = _random.Pick(synopses);
        media.cast = Cast();
        // Drawn from the same list as the cast, so the director may also be one of its three
        // names.
        media.director = _random.Pick(people);
        media.productionYear = _random.Between(1998, 2024);
        media.registerTime = RegisterTime();
        look.title = media.title;
        if (look.caption.empty())
            look.caption = std::to_string(media.productionYear);
        media.iconPicture = AddPicture("poster", look, media.guid);
        media.backgroundPicture = AddPicture("banner", look, media.guid);
    }

    void AddTimelines()
    {
        // The last film gets no timeline at all; the last episode gets one that names no product.
        const std::size_t filmWithoutTimeline = _timelineMedia[static_cast<std::size_t>(layout.films - 1)];
        const std::size_t episodeWithoutProducts = _timelineMedia.back();
        for (const std::size_t index : _timelineMedia) {
            if (index == filmWithoutTimeline)
                continue;
            const MediaRecord& media = _catalogue.media[index];
            // A media draws from its own 14 different products, so the same ones come back within
            // its timeline.
            auto pool = _catalogue.products;
            _random.Shuffle(pool);
            pool.resize(static_cast<std::size_t>(layout.productsPerMedia));
            const bool withoutProducts = index == episodeWithoutProducts;
            for (const double time : AppearanceTimes(media.duration)) {
                TimelineRecord entry;
                entry.mediaGuid = media.guid;
                entry.time = time;
                // For the episode without products the draw is skipped. An empty guid stands for
                // no product.
                const bool empty = withoutProducts || _random.OneIn(layout.emptyProductOneIn);
                entry.productGuid = empty ? "" : _random.Pick(pool).guid;
                // 0 marks a similar product, about one entry in seven.
                entry.similarity = _random.OneIn(layout.similarOneIn) ? 0 : 1;
                entry.outstanding = _random.OneIn(layout.outstandingOneIn) ? 1 : 0;
                _catalogue.timeline.push_back(entry);
            }
        }
    }

    // Works in two stretches: an appearance about every 15 s up to 600 s, some 40 in all, then 12
    // at random over the rest. A media of 600 s or less has the first stretch alone.
    std::vector<double> AppearanceTimes(int duration)
    {
        std::vector<double> times;
        const double denseEnd = std::min<double>(layout.denseTimelineSeconds, duration);
        // t itself stays unrounded, so the rounding to tenths does not add up over the stretch.
        for (double t = _random.Real(1.0, layout.denseStepMin); t < denseEnd;
             t += _random.Real(layout.denseStepMin, layout.denseStepMax))
            times.push_back(std::round(t * 10.0) / 10.0);
        for (int i = 0; i < layout.sparseEntries && denseEnd < duration; ++i)
            times.push_back(std::round(_random.Real(denseEnd, duration) * 10.0) / 10.0);
        // The sparse times were drawn in no order; callers get them ascending.
        std::sort(times.begin(), times.end());
        return times;
    }

    void AddSoundtracks()
    {
        // A series has no duration of its own, so only films and episodes get a soundtrack.
        for (const auto& media : _catalogue.media) {
            if (media.type != MediaType::Series)
                _catalogue.soundtracks.push_back(
                    SoundtrackRecord { media.guid, SoundtrackSeed(media.guid), _config.soundtrackSeconds });
        }
    }

    // A reference: the config has to outlive the Builder, as it does in BuildDemoCatalogue.
    const DemoCatalogueConfig& _config;
    Random _random;
    Catalogue _catalogue;
    std::vector<std::size_t> _timelineMedia; // films and episodes, by index into the media list
};

} // namespace

// The draws depend on config.seed alone; now and soundtrackSeconds set just the registration times
// and soundtrack lengths, so calls with a different now give the same guids and pictures.
Catalogue BuildDemoCatalogue(const DemoCatalogueConfig& config)
{
    return Builder(config).Build();
}

} // namespace service::demo
