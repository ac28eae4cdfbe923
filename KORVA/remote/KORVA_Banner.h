/** @file KORVA_Banner.h One full-screen promotion banner of the banner list.
 *
 * A plain value object (no engine base), built by KORVA_AdvManager from the cached list. The
 * picture address, and so the file name, follows the window's shape at the time it is built.
 */
#pragma once

#include <string>

class KORVA_Banner {
public:
    /// Missing (null) texts become "null"; exclusive and discount are true when non-zero.
    KORVA_Banner(int idObj, const char* name, const char* linkImageLandscape, const char* linkImagePortrait,
                 const char* linkAndroid, const char* linkIos, const char* linkAmazon, int repeatTime,
                 int exclusive, int discount);
    virtual ~KORVA_Banner() = default;

    virtual int getIdObj() const { return m_idObj; }
    virtual void setIdObj(int idObj) { m_idObj = idObj; }
    virtual const std::string& getName() const { return m_name; }  ///< package of the app it promotes
    virtual void setName(const std::string& name) { m_name = name; }
    /// The cache folder's name for the picture address of the window's shape (KORVA_CacheFolder).
    virtual const std::string& getFileName() const { return m_fileName; }
    virtual void setFileName(const std::string& fileName) { m_fileName = fileName; }
    virtual const std::string& getLinkImageLandscape() const { return m_linkImageLandscape; }
    virtual void setLinkImageLandscape(const std::string& link) { m_linkImageLandscape = link; }
    virtual const std::string& getLinkImagePortrait() const { return m_linkImagePortrait; }
    virtual void setLinkImagePortrait(const std::string& link) { m_linkImagePortrait = link; }
    virtual const std::string& getLinkAndroid() const { return m_linkAndroid; }
    virtual void setLinkAndroid(const std::string& link) { m_linkAndroid = link; }
    virtual const std::string& getLinkIos() const { return m_linkIos; }
    virtual void setLinkIos(const std::string& link) { m_linkIos = link; }
    virtual const std::string& getLinkAmazon() const { return m_linkAmazon; }
    virtual void setLinkAmazon(const std::string& link) { m_linkAmazon = link; }
    virtual int getRepeatTime() const { return m_repeatTime; }  ///< hours; 0: once per list
    virtual void setRepeatTime(int hours) { m_repeatTime = hours; }
    virtual bool getExclusive() const { return m_exclusive; }
    virtual void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    virtual bool getDiscount() const { return m_discount; }
    virtual void setDiscount(bool discount) { m_discount = discount; }

    /// The picture address for the window's current shape: landscape when wider than high.
    std::string linkImageForWindow() const;

private:
    int m_idObj;
    std::string m_name;
    std::string m_fileName;
    std::string m_linkImageLandscape;
    std::string m_linkImagePortrait;
    std::string m_linkAndroid;
    std::string m_linkIos;
    std::string m_linkAmazon;
    int m_repeatTime;
    bool m_exclusive;
    bool m_discount;
};
