/** @file KORVA_Adv.h One promoted app of the promoted-apps list: its store links and its picture.
 *
 * A plain value object (no engine base), built by KORVA_AdvManager from the cached list. Any
 * thread may read a copy; the picture workers get their own copies.
 */
#pragma once

#include <string>

class KORVA_Adv {
public:
    /// A missing (null) text becomes "null". fileName is the cache folder's name for the picture address.
    KORVA_Adv(int idObj, const char* name, const char* linkImage, const char* linkAndroid,
              const char* linkIos, const char* linkAmazon, int displayTime);
    virtual ~KORVA_Adv() = default;

    virtual int getIdObj() const { return m_idObj; }
    virtual void setIdObj(int idObj) { m_idObj = idObj; }
    virtual const std::string& getName() const { return m_name; }  ///< the app's package identifier
    virtual void setName(const std::string& name) { m_name = name; }
    /// KORVA_CacheFolder::pictureName(linkImage): made from the address, never from what the server
    /// calls the app; "" when the address is not an https:// picture (the app is then not listed).
    virtual const std::string& getFileName() const { return m_fileName; }
    virtual void setFileName(const std::string& fileName) { m_fileName = fileName; }
    virtual const std::string& getLinkImage() const { return m_linkImage; }
    virtual void setLinkImage(const std::string& linkImage) { m_linkImage = linkImage; }
    virtual const std::string& getLinkAndroid() const { return m_linkAndroid; }
    virtual void setLinkAndroid(const std::string& linkAndroid) { m_linkAndroid = linkAndroid; }
    virtual const std::string& getLinkIos() const { return m_linkIos; }
    virtual void setLinkIos(const std::string& linkIos) { m_linkIos = linkIos; }
    virtual const std::string& getLinkAmazon() const { return m_linkAmazon; }
    virtual void setLinkAmazon(const std::string& linkAmazon) { m_linkAmazon = linkAmazon; }
    virtual int getDisplayTime() const { return m_displayTime; }  ///< stored only
    virtual void setDisplayTime(int displayTime) { m_displayTime = displayTime; }

private:
    int m_idObj;
    std::string m_name;
    std::string m_fileName;
    std::string m_linkImage;
    std::string m_linkAndroid;
    std::string m_linkIos;
    std::string m_linkAmazon;
    int m_displayTime;
};
